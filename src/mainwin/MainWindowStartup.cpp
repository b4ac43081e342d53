// The start-up sequence: splash, the component for interface texts, the language check, the
// switches, the stored options, the dictionary list and a document from the command line.
#include "mainwin/MainWindow.h"
#include "platform/ui/pane/TextPane.h"
#include "sound/passband/view/SignalStrip.h"
#include "mainwin/DictionaryChoice.h"
#include "mainwin/WindowPlace.h"
#include "platform/ui/Twips.h"

#include <QMenuBar>
#include "mainwin/StartUp.h"
#include "mainwin/FileCommands.h"
#include "mainwin/Recovery.h"
#include "mainwin/PanePair.h"
#include "mainwin/KeyPanel.h"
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
#include <QStringList>

#include <array>

MainWindow::StartOutcome MainWindow::start(const QString& commandLine) {
    bool switchHandled = false;
    try {
        // Language selection only: the splash is loaded but stays hidden, and no main window.
        if (commandLine == switches::SelLang) {
            startUp_->splash()->hide();
            LanguageDialog(*this, LanguageDialog::Mode::Selection).exec();
            startUp_->closeSplash();
            return StartOutcome::Quit;
        }
        startUp_->splash();
        startUp_->step(startUp_->loadingModulesText());
        if (const std::optional<QString> problem = uiStrings_.createIni()) {
            services_.messages->inform(startUp_->loadedSplash(), *problem, ui::MsgIcon::Critical);
            startUp_->closeSplash();
            return StartOutcome::Failed;
        }
        if (!startUp_->checkLanguageFile()) {
            startUp_->closeSplash();
            return StartOutcome::Failed;
        }
        applyLanguage();
        startUp_->tellUnusableLanguage();
        panes_->top()->setFocus();  // the user can type at once
        setCaption(uiStrings_.text(QStringLiteral("UntitledFile"), QStringLiteral("frmMain")));
        if (version::Minor == 0) {
            const KeyPanel::Controls& key = keyPanel_->controls();
            const std::array<QWidget*, 6> keyer = {stripSeparator_, key.enable, key.key, key.speed, key.speedScrollBar, key.speedLabel};
            for (QWidget* w : keyer) w->hide();
        }
        passMaker_.dictionary().clear();

        if (switches::isHelp(commandLine)) {
            services_.messages->inform(this, switches::helpText(), ui::MsgIcon::Information, switches::helpTitle());
            if (switches::helpEnds(commandLine)) {
                startUp_->closeSplash();
                return StartOutcome::Quit;
            }
            switchHandled = true;
        }
        if (commandLine == switches::Reset || commandLine == switches::ResetClose) {
            startUp_->step(startUp_->stepText("Reset", "Сброс настроек..."));
            startUp_->writeSetting(keys::section::Options, keys::FontN, keys::ResetFontN);
            startUp_->writeSetting(keys::section::Options, keys::FontS, keys::DefaultFontS);
            if (commandLine == switches::ResetClose) {
                startUp_->closeSplash();
                return StartOutcome::Quit;
            }
            const QString done = textOf("ResetDone");
            services_.messages->inform(this, done.isEmpty() ? switches::ResetDoneText : done, ui::MsgIcon::Information);
            switchHandled = true;
        }
        if (commandLine == switches::FixDic) {
            startUp_->step(startUp_->stepText("ResetDics", "Сброс настроек словарей..."));
            if (const diclist::Outcome failed = diclist::writeFailSafeList(settings_, programFolder_)) {
                throw RaisedError(*failed);
            }
            startUp_->closeSplash();
            return StartOutcome::Quit;
        }
        if (commandLine == switches::DicMan || commandLine == switches::DicManShort) {
            startUp_->splash()->hide();
            DictionaryManager(*this).exec();
            startUp_->closeSplash();
            return StartOutcome::Quit;
        }
        startUp_->step(uiStrings_.text(QStringLiteral("LoadSetts"), QStringLiteral("StartupSteps")));
    } catch (const RaisedError& error) {
        failureReport(error.info());
        return StartOutcome::Show;
    }

    readStoredOptions();
    windowplace::placeAsStored(*this, settings_,
                               QSize(twipsToPixels(10770, this), twipsToPixels(5010, this) + menuBar()->sizeHint().height()));
    if (const diclist::Outcome failed = dictionaryChoice_->storeDefaultListWhenNone()) {
        showCantLoadDicList(failed->problem == diclist::Problem::NotWritten && failed->settings
                                ? ui::settingsProblemText(*this, failed->settings)
                                : failed->description);
        startUp_->closeSplash();
        return StartOutcome::Failed;
    }
    if (!refillDictionarySelector()) {
        startUp_->closeSplash();
        return StartOutcome::Failed;
    }
    dictionaryChoice_->selectStored();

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
    recovery_->offerLeftOvers();
    startUp_->closeSplash();
    started_ = true;
    return StartOutcome::Show;
}

// Every step stands alone: a value that cannot be used leaves the design value.
void MainWindow::readStoredOptions() {
    const bool compact = settings_.read(keys::section::Options, keys::CompactMorse, keys::DefaultCompactMorse) ==
                         QStringLiteral("1");
    morseLayout_ = compact ? engine::morse::Layout::Compact : engine::morse::Layout::Spaced;
    compactAction_->setChecked(compact);
    announceAction_->setChecked(settings_.read(keys::section::Options, keys::AnnounceText, keys::DefaultAnnounceText) !=
                                QStringLiteral("0"));
    compactButton_->setChecked(compact);

    QFont font = panes_->top()->font();
    font.setFamily(settings_.read(keys::section::Options, keys::FontN, keys::DefaultFontN));
    if (const std::optional<double> size = text::userNumber(settings_.read(keys::section::Options, keys::FontS, keys::DefaultFontS));
        size && *size >= keys::SmallestFontS && *size <= keys::LargestFontS) {
        font.setPointSizeF(float(*size));
    }
    setPaneFont(font);
    keyPanel_->readStoredSpeed();

    dictionaryFolder_ = settings_.read(keys::section::Options, keys::dicpath, programFolder_);
}

bool MainWindow::refillDictionarySelector() {
    keyPanel_->forgetShownProblem();
    const diclist::SelectorFill fill = dictionaryChoice_->refill();
    if (fill.listMissing) {
        showCantLoadDicList();
        return false;
    }
    layOutStrip();
    // The user's choice stays while its entry exists; another one converts the panes again.
    if (started_ && !fill.choiceKept && fill.selectedIndex >= 0) panes_->convertPanes();
    return true;
}

void MainWindow::showCantLoadDicList(const QString& detail) {
    // A dollar sign in the interface text stands for a line break.
    QString text = textOf("CantLoadDicList").replace(u'$', QStringLiteral("\n"));
    if (!detail.isEmpty()) text += QStringLiteral("\n\n") + detail;
    services_.messages->inform(this, text, ui::MsgIcon::Critical);
    close();
}

void MainWindow::openCommandLineDocument(const QString& commandLine) {
    QString path = commandLine;
    path.remove(u'"');
    if (documents::formForOpening(path) == documents::DocumentForm::OnOff) startUp_->step(startUp_->stepText("LoadMrc", "Загружаю MRC..."));
    else startUp_->step(startUp_->stepText("LoadDoc", "Загружаю $ ...").replace(u'$', commandLine));
    documents::OpenResult opened = fileCommands_->openWithinMemory(path);
    if (opened.status == documents::ReadStatus::Missing) {
        services_.messages->inform(this, uiStrings_.text(QStringLiteral("FNF"), QStringLiteral("frmMain")) + u'\n' + commandLine,
                                   ui::MsgIcon::Warning);
        return;
    }
    // Something that is there but cannot be read (a folder, a device, a file the user may not
    // read) is told like a missing document: the program starts untitled.
    if (opened.status != documents::ReadStatus::Read) {
        services_.messages->inform(this, uiStrings_.text(QStringLiteral("FNR"), QStringLiteral("frmMain")) + u'\n' +
                                             ui::fileProblemText(*this, opened.problem),
                                   ui::MsgIcon::Warning);
        return;
    }
    fileCommands_->showDocument(std::move(opened));
}

void MainWindow::failureReport(const ErrorInfo& error) {
    const QString runningStep = startUp_->splash()->step();
    services_.messages->inform(this, error.description + u'\n' + textOf("PleaseRestart"), ui::MsgIcon::Warning);
    try {
        setCaption(QStringLiteral("Tappograph - err number:%1").arg(error.number));
    } catch (const RaisedError&) {
        setWindowTitle(QStringLiteral("Tappograph - err number:%1").arg(error.number));
    }
    services_.messages->inform(this, textOf("FailedAct") + runningStep, ui::MsgIcon::Critical);
    startUp_->closeSplash();
    started_ = true;
}

void MainWindow::applyLanguage() {
    // The splash lines are set only while start-up runs; afterwards the splash is gone and
    // must not be brought back.
    if (!started_) startUp_->nameSplash();
    const QString language = localization::storedLanguage(settings_, programFolder_);
    localization::useQtTranslations(language);
    localization::useOwnQtTexts([this](const QString& key, const QString& section) { return uiStrings_.text(key, section); });
    localization::useLocaleOf(language);
    localization::applyMainWindowTexts(this, [this](const QString& key, const QString& section) {
        return uiStrings_.text(key, section);
    });
    panes_->updateRoles();
    layOutPanes();
    keyPanel_->nameKeyByState();
    layOutStrip();
    signalStrip_->translate([this](const QString& key) { return ui::textOrEmpty(*this, key, QStringLiteral("frmSignal")); });
}
