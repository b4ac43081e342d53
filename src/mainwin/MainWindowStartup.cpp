// The start-up sequence: splash, the component for interface texts, the language check, the
// switches, the stored options, the dictionary list and a document from the command line.
#include "mainwin/MainWindow.h"
#include "mainwin/DictionarySelector.h"

#include "dictionaries/DictionaryManager.h"
#include "documents/DocumentFiles.h"
#include "documents/OnOffNotation.h"
#include "localization/MainWindowTexts.h"
#include "localization/LanguageCode.h"
#include "localization/LanguageDialog.h"
#include "localization/QtTranslations.h"
#include "mainwin/CommandLineSwitches.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/Version.h"
#include "mainwin/SplashScreen.h"
#include "platform/text/UserNumber.h"
#include "platform/ui/BusyCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStringList>

#include <array>

namespace {

QString missingLanguageMessage() {
    return QStringList{
        QStringLiteral("TAPPOGRAPH"),
        QStringLiteral("This program has performed an illegal operation and will be shut down."),
        QStringLiteral("Details: \"Tappograph\" did not found a usable user interface file."),
        QStringLiteral("If the problem persists reinstall this program."),
        QString(),
        QStringLiteral("TAPPOGRAPH"),
        QStringLiteral("Программа выполнила недопустимую операцию и будет закрыта."),
        QStringLiteral("Сведения: \"Tappograph\" не нашёл файла перевода интерфейса."),
        QStringLiteral("Если эта ошибка будет повторяться, переустановите программу."),
    }
        .join(u'\n');
}

}  // namespace

void MainWindow::step(const QString& text) { splash()->SetStep(text); }

QString MainWindow::stepText(const char* key, const char* builtIn) {
    const QString text = textOf(key, "StartupSteps");
    return text.isEmpty() ? QString::fromUtf8(builtIn) : text;
}

void MainWindow::writeSetting(const QString& section, const QString& key, const QString& value) {
    if (!settings_.write(section, key, value)) {
        throw RaisedError({errors::FileAccess, QStringLiteral("Tappograph"), ui::settingsProblemText(*this, settings_.problem())});
    }
}

MainWindow::StartOutcome MainWindow::start(const QString& commandLine) {
    bool switchHandled = false;
    try {
        // Language selection only: the splash is loaded but stays hidden, and no main window.
        if (commandLine == switches::SelLang) {
            splash()->hide();
            LanguageDialog(*this, LanguageDialog::Mode::Selection).exec();
            closeSplash();
            return StartOutcome::Quit;
        }
        splash();
        step(QStringLiteral("Loading modules"));
        if (const std::optional<QString> problem = uiStrings_.createIni()) {
            services_.messages->inform(splash_.get(), *problem, ui::MsgIcon::Critical);
            closeSplash();
            return StartOutcome::Failed;
        }
        if (!checkLanguageFile()) {
            closeSplash();
            return StartOutcome::Failed;
        }
        applyLanguage();
        tellUnusableLanguage();
        activePane_ = topPane_;
        passivePane_ = bottomPane_;
        topPane_->setFocus();  // the user can type at once
        setCaption(uiStrings_.text(QStringLiteral("UntitledFile"), QStringLiteral("frmMain")));
        if (version::Minor == 0) {
            const std::array<QWidget*, 6> keyer = {stripSeparator_, keyEnabledBox_, keyButton_, speedBox_, speedScrollBar_, speedLabel_};
            for (QWidget* w : keyer) w->hide();
        }
        engine_.clear();

        if (switches::isHelp(commandLine)) {
            services_.messages->inform(this, switches::helpText(), ui::MsgIcon::Information, switches::helpTitle());
            if (switches::helpEnds(commandLine)) {
                closeSplash();
                return StartOutcome::Quit;
            }
            switchHandled = true;
        }
        if (commandLine == switches::Reset || commandLine == switches::ResetClose) {
            step(stepText("Reset", "Сброс настроек..."));
            writeSetting(keys::section::Options, keys::FontN, keys::ResetFontN);
            writeSetting(keys::section::Options, keys::FontS, keys::DefaultFontS);
            if (commandLine == switches::ResetClose) {
                closeSplash();
                return StartOutcome::Quit;
            }
            const QString done = textOf("ResetDone");
            services_.messages->inform(this, done.isEmpty() ? switches::ResetDoneText : done, ui::MsgIcon::Information);
            switchHandled = true;
        }
        if (commandLine == switches::FixDic) {
            step(stepText("ResetDics", "Сброс настроек словарей..."));
            if (const diclist::Outcome failed = diclist::writeFailSafeList(settings_, programFolder_)) {
                throw RaisedError(*failed);
            }
            closeSplash();
            return StartOutcome::Quit;
        }
        if (commandLine == switches::DicMan || commandLine == switches::DicManShort) {
            splash()->hide();
            DictionaryManager(*this).exec();
            closeSplash();
            return StartOutcome::Quit;
        }
        step(uiStrings_.text(QStringLiteral("LoadSetts"), QStringLiteral("StartupSteps")));
    } catch (const RaisedError& error) {
        failureReport(error.info());
        return StartOutcome::Show;
    }

    readStoredOptions();
    placeWindow();
    if (const diclist::Outcome failed = storeDefaultDictionaryListWhenNone()) {
        showCantLoadDicList(failed->problem == diclist::Problem::NotWritten && failed->settings
                                ? ui::settingsProblemText(*this, failed->settings)
                                : failed->description);
        closeSplash();
        return StartOutcome::Failed;
    }
    if (!refillDictionarySelector()) {
        closeSplash();
        return StartOutcome::Failed;
    }
    selectStoredDictionary();

    try {
        if (!commandLine.isEmpty() && !switchHandled) {
            openCommandLineDocument(commandLine);
        } else if (commandLine.isEmpty()) {
            setCaption(uiStrings_.text(QStringLiteral("UntitledFile"), QStringLiteral("frmMain")));
        }
    } catch (const RaisedError& error) {
        failureReport(error.info());
        return StartOutcome::Show;
    }
    clearAbandonedTemporaries();
    offerRecovery();
    closeSplash();
    started_ = true;
    return StartOutcome::Show;
}

// A stored code that is no installed language counts as none stored: the default language's
// file must be there then.
bool MainWindow::checkLanguageFile() {
    const QString code = localization::storedLanguage(settings_, programFolder_);
    if (documents::isFile(uiStrings_.languageFile(code))) return true;
    services_.messages->inform(splash_.get(), missingLanguageMessage(), ui::MsgIcon::Critical);
    if (settings_.read(keys::section::Settings, keys::UIlanguage, keys::LanguageNotStored) == keys::LanguageNotStored) {
        settings_.write(keys::section::Settings, keys::UIlanguage, keys::FallbackLanguage);
    }
    return false;
}

void MainWindow::tellUnusableLanguage() {
    const std::optional<QString> stored = localization::unusableStoredLanguage(settings_, programFolder_);
    if (!stored) return;
    services_.messages->inform(splash_.get(), textOf("LanguageNotInstalled").replace(u'$', *stored), ui::MsgIcon::Warning);
}

// Every step stands alone: a value that cannot be used leaves the design value.
void MainWindow::readStoredOptions() {
    speedBox_->setText(settings_.read(keys::section::Options, keys::WPM, keys::DefaultWPM));

    const bool compact = settings_.read(keys::section::Options, keys::CompactMorse, keys::DefaultCompactMorse) ==
                         QStringLiteral("1");
    morseLayout_ = compact ? engine::morse::Layout::Compact : engine::morse::Layout::Spaced;
    compactAction_->setChecked(compact);
    announceAction_->setChecked(settings_.read(keys::section::Options, keys::AnnounceText, keys::DefaultAnnounceText) !=
                                QStringLiteral("0"));
    compactButton_->setChecked(compact);

    QFont font = topPane_->font();
    font.setFamily(settings_.read(keys::section::Options, keys::FontN, keys::DefaultFontN));
    if (const std::optional<double> size = text::userNumber(settings_.read(keys::section::Options, keys::FontS, keys::DefaultFontS));
        size && *size >= keys::SmallestFontS && *size <= keys::LargestFontS) {
        font.setPointSizeF(float(*size));
    }
    setPaneFont(font);
    // Once more: the stored speed may equal the box's first text, which changes nothing.
    speedChanged();

    dictionaryFolder_ = settings_.read(keys::section::Options, keys::dicpath, programFolder_);
}

bool MainWindow::refillDictionarySelector() {
    reportedWhileKeying_.clear();
    const int chosen = dictionarySelector_->currentIndex() + 1;
    dictionarySelector_->clear();
    const diclist::SelectorFill fill = dictionaries_.refill(settings_, chosen);
    if (fill.listMissing) {
        showCantLoadDicList();
        return false;
    }
    dictionarySelector_->setNames(fill.items);
    dictionarySelector_->setCurrentIndex(fill.selectedIndex);
    layOutStrip();
    // The user's choice stays while its entry exists; another one converts the panes again.
    if (started_ && !fill.choiceKept && fill.selectedIndex >= 0) convertPanes();
    return true;
}

void MainWindow::dictionaryChosen() {
    const QString file = dictionaryFile(dictionarySelector_->currentIndex() + 1);
    if (!settings_.write(keys::section::Options, keys::ChosenDic, file)) {
        services_.messages->inform(this, ui::settingsProblemText(*this, settings_.problem()), ui::MsgIcon::Critical);
    }
}

void MainWindow::selectStoredDictionary() {
    const QString file = settings_.read(keys::section::Options, keys::ChosenDic, QString());
    if (!file.isEmpty()) selectDictionary(file);
}

bool MainWindow::selectDictionary(const QString& file, const QString& name) {
    const int n = dictionaries_.entryNumber(dictionarySelector_->count(), file, name);
    if (n == 0) return false;
    dictionarySelector_->setCurrentIndex(n - 1);
    return true;
}

diclist::Outcome MainWindow::storeDefaultDictionaryListWhenNone() {
    const QString notStored = QStringLiteral("<not stored>");
    for (const QString& key : {keys::DCount, keys::dicFileKey(1), keys::dicNameKey(1)}) {
        // Part of a list without its count is a broken list, which the user is told of.
        if (settings_.read(keys::section::Dics, key, notStored) != notStored) return std::nullopt;
    }
    return diclist::writeFailSafeList(settings_, programFolder_);
}

void MainWindow::showCantLoadDicList(const QString& detail) {
    QString text = textOf("CantLoadDicList").replace(u'$', QStringLiteral("\n"));
    if (!detail.isEmpty()) text += QStringLiteral("\n\n") + detail;
    services_.messages->inform(this, text, ui::MsgIcon::Critical);
    close();
}

void MainWindow::openCommandLineDocument(const QString& commandLine) {
    QString path = commandLine;
    path.remove(u'"');
    if (documents::formForOpening(path) == documents::DocumentForm::OnOff) step(stepText("LoadMrc", "Загружаю MRC..."));
    else step(stepText("LoadDoc", "Загружаю $ ...").replace(u'$', commandLine));
    documents::OpenResult opened = openWithinMemory(path);
    if (opened.status == documents::ReadStatus::Missing) {
        services_.messages->inform(this, uiStrings_.text(QStringLiteral("FNF"), QStringLiteral("frmMain")) + u'\n' + commandLine,
                                   ui::MsgIcon::Warning);
        return;
    }
    // Something that is there but cannot be read (a folder, a device, a file the user may not
    // read) is told like a missing document: the program starts untitled.
    if (opened.status != documents::ReadStatus::Read) {
        services_.messages->inform(this, uiStrings_.text(QStringLiteral("FNR"), QStringLiteral("frmMain")) + u'\n' +
                                             fileProblemText(opened.problem),
                                   ui::MsgIcon::Warning);
        return;
    }
    showDocument(std::move(opened));
}

void MainWindow::failureReport(const ErrorInfo& error) {
    const QString runningStep = splash()->step();
    services_.messages->inform(this, error.description + u'\n' + textOf("PleaseRestart"), ui::MsgIcon::Warning);
    try {
        setCaption(QStringLiteral("Tappograph - err number:%1").arg(error.number));
    } catch (const RaisedError&) {
        setWindowTitle(QStringLiteral("Tappograph - err number:%1").arg(error.number));
    }
    services_.messages->inform(this, textOf("FailedAct") + runningStep, ui::MsgIcon::Critical);
    closeSplash();
    started_ = true;
}

void MainWindow::applyLanguage() {
    // The splash lines are set only while start-up runs; afterwards the splash is gone and
    // must not be brought back.
    if (!started_ && splash_) {
        try {
            splash_->setAppText(uiStrings_.text(QStringLiteral("Label1"), QStringLiteral("frmsplash")) + u'\n' +
                                uiStrings_.text(QStringLiteral("Label2"), QStringLiteral("frmsplash")).replace(u'$', version::text()));
        } catch (const RaisedError&) {
        }
        try {
            splash_->SetStep(uiStrings_.text(QStringLiteral("Init"), QStringLiteral("StartupSteps")));
        } catch (const RaisedError&) {
        }
    }
    const QString language = localization::storedLanguage(settings_, programFolder_);
    localization::useQtTranslations(language);
    localization::useOwnQtTexts([this](const QString& key, const QString& section) { return uiStrings_.text(key, section); });
    localization::useLocaleOf(language);
    localization::applyMainWindowTexts(this, [this](const QString& key, const QString& section) {
        return uiStrings_.text(key, section);
    });
    updatePaneRoles();
    nameKeyByState();
    layOutStrip();
    translateSignalStrip();
}
