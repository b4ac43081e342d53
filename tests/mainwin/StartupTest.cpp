#include "support/DiskFull.h"
#include "support/Fifo.h"
#include "support/ShippedPass.h"

#include "documents/OnOffNotation.h"
#include "support/MainWindowFixture.h"

#include "about/AboutBox.h"
#include "font/FontDialog.h"
#include "ini/IniInterface.h"
#include "mainwin/Application.h"
#include "platform/com/Registry.h"
#include "platform/settings/SettingsKeys.h"
#include "mainwin/SplashScreen.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/pane/TextPane.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>

using ui::MsgIcon;

TEST_F(MainWindowTest, MissingLanguageFileEndsTheProgramAndStoresRussian) {
    // No language is stored at this point, and without en.ini the start cannot go on.
    QFile::remove(folder.file("en.ini"));
    EXPECT_EQ(start(), MainWindow::StartOutcome::Failed);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    const ui::MessageRequest& box = scripted.messages->shown[0];
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    // The box carries its text in English and in Russian, as there is no language file to take one
    // from.
    EXPECT_TRUE(box.text.startsWith("TAPPOGRAPH\nThis program has performed an illegal operation"));
    EXPECT_TRUE(box.text.contains("\n\nTAPPOGRAPH\nПрограмма выполнила недопустимую операцию"));
    EXPECT_EQ(SettingsStore().read("Settings", "UIlanguage", "none"), "ru");
}

// A stored code that is no plain code of an installed language file counts as none stored: the
// program starts in English and says so once; the stored code is left alone for the user to
// change. Without the English file either, the start fails as without any language file.
TEST_F(MainWindowTest, AStoredLanguageThatIsNotInstalledIsTakenAsNoneStored) {
    const testing_support::TempDir elsewhere;
    elsewhere.write("evil.ini", "[frmMain]\r\nTitle=Evil\r\n");
    const QString outside = "../" + QFileInfo(elsewhere.path()).fileName() + "/evil";
    ASSERT_TRUE(QFileInfo::exists(folder.file(outside + ".ini")));
    folder.write("a b.ini", "[frmMain]\r\nTitle=Spaced\r\n");
    for (const QString& code : {outside, QStringLiteral("xx"), QStringLiteral(""), QStringLiteral("a b"), QStringLiteral("de")}) {
        SCOPED_TRACE(code.toStdString());
        SettingsStore().write("Settings", "UIlanguage", code);
        scripted.messages->shown.clear();
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0], ui::textOrEmpty(win(), "LanguageNotInstalled", "frmMain").replace('$', code));
        EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(win().uiText("Title", "frmMain"), std::optional<QString>("Tappograph")) << "the English texts";
        EXPECT_EQ(SettingsStore().read("Settings", "UIlanguage", "none"), code) << "the stored code is left alone";
        window.reset();
    }

    QFile::remove(folder.file("en.ini"));
    scripted.messages->shown.clear();
    EXPECT_EQ(start(), MainWindow::StartOutcome::Failed);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_TRUE(scripted.messages->shown[0].text.startsWith("TAPPOGRAPH\nThis program has performed an illegal operation"));
    EXPECT_EQ(SettingsStore().read("Settings", "UIlanguage", "none"), "de");
}

TEST_F(MainWindowTest, StoredFontSizeOutsideOneToTwoHundredPointsIsTakenAsUnset) {
    const double designSize = 11.25;
    // Both limits are allowed: 1 and 200 are taken, while 0.5 and 200.5 fall back to the design
    // size. "12pt" falls back too, because the whole value has to be a number.
    const std::pair<const char*, double> cases[] = {
        {"1", 1},         {"200", 200},          {"12.5", 12.5},        {"1e308", designSize}, {"5000", designSize},
        {"200.5", designSize}, {"0.5", designSize}, {"0", designSize}, {"-3", designSize},    {"12pt", designSize},
    };
    for (const auto& [stored, size] : cases) {
        SCOPED_TRACE(stored);
        SettingsStore().write("options", "FontS", stored);
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        EXPECT_EQ(top()->font().pointSizeF(), size);
        EXPECT_EQ(bottom()->font().pointSizeF(), size);
        window.reset();
    }
}

TEST_F(MainWindowTest, FirstStartStoresTheDefaultDictionaryListAndABrokenListEndsWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> store;  // what the settings hold besides no count
        bool unwritable;
        MainWindow::StartOutcome outcome;
    };
    const Case cases[] = {
        {"no list", [](SettingsStore&) {}, false, MainWindow::StartOutcome::Show},
        {"a count of -1", [](SettingsStore& s) { s.write("Dics", "DCount", "-1"); }, false, MainWindow::StartOutcome::Failed},
        {"entries without a count", [](SettingsStore& s) { s.write("Dics", "D1file", "a.dic"); }, false,
         MainWindow::StartOutcome::Failed},
        {"no list and settings that cannot be written", [](SettingsStore&) {}, true, MainWindow::StartOutcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins without a settings file, so nothing stored by the start before can pass
        // for a list.
        QFile::remove(SettingsStore().fileName());
        SettingsStore store;
        // The case's own entries are written before the disk is made full, so only what the start
        // itself writes can fail.
        c.store(store);
        scripted.messages->shown.clear();
        {
            // The full disk lasts for this block only; the optional ends it before the settings
            // are read again and before the next case writes its own.
            std::optional<DiskFull> full;
            if (c.unwritable) full.emplace(16);
            EXPECT_EQ(start(), c.outcome);
        }
        if (c.outcome == MainWindow::StartOutcome::Show) {
            EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
            EXPECT_EQ(SettingsStore().read("Dics", "DCount", ""), "3") << "the three shipped dictionaries";
            EXPECT_EQ(SettingsStore().read("Dics", "D1file", ""), QDir(folder.path()).filePath("International.dic"));
            EXPECT_EQ(widget<QComboBox>("cmbDic")->currentText(), "International Morse (Latin)");
        } else {
            // Settings that cannot be written are also told when the speed is stored.
            ASSERT_EQ(scripted.messages->shown.size(), c.unwritable ? 2 : 1) << messages().join('|').toStdString();
            // The message about the list is the last one, also when the failed storing of the
            // speed has put another box before it.
            EXPECT_EQ(scripted.messages->shown.back().icon, MsgIcon::Critical);
            const QString& text = scripted.messages->shown.back().text;
            // A $ in the language text stands for a line break in the box.
            EXPECT_TRUE(text.startsWith(ui::textOrEmpty(win(), "CantLoadDicList", "frmMain").replace('$', '\n')));
            // The settings file is named only when writing it is what failed.
            EXPECT_EQ(text.contains(SettingsStore().fileName()), c.unwritable) << text.toStdString();
            // A failed start leaves no default list behind. The name is looked at rather than
            // D1file, because one of the cases stores a D1file itself.
            EXPECT_EQ(SettingsStore().read("Dics", "D1name", "none"), "none");
        }
        window.reset();
    }
}

TEST_F(MainWindowTest, StartsUntitledWithTheFirstDictionarySelected) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(win().windowTitle(), ui::textOrEmpty(win(), "Title", "frmMain") + " - [" +
                                       ui::textOrEmpty(win(), "UntitledFile", "frmMain") + "][*]");
    EXPECT_FALSE(win().isWindowModified());
    EXPECT_EQ(win().activePane(), top());
    EXPECT_FALSE(win().isDocumentChanged());
    EXPECT_FALSE((win().splashScreen() != nullptr));
    EXPECT_EQ(action("mnuFileOpen")->text(), ui::textOrEmpty(win(), "mnuFileOpen", "frmMain"));
}

TEST_F(MainWindowTest, QuotedDocumentOnTheCommandLineOpens) {
    const QString path = folder.write("my letter.txt", "a a\r\nb");
    ASSERT_EQ(start('"' + path + '"'), MainWindow::StartOutcome::Show);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(top()->toPlainText(), "a a\nb") << "opened text keeps its case";
    EXPECT_EQ(bottom()->toPlainText(), ".- .-\nB");
    EXPECT_EQ(win().documentName(), path);
    EXPECT_FALSE(win().isDocumentChanged());
    EXPECT_TRUE(win().windowTitle().endsWith(" - [" + path + "][*]"));
}

TEST_F(MainWindowTest, MissingDocumentWarnsWithTheCommandLineAsGiven) {
    const QString commandLine = '"' + folder.file("nothing.txt") + '"';
    ASSERT_EQ(start(commandLine), MainWindow::StartOutcome::Show);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
    // The warning repeats the command line with its quotes, and the window still opens, without a
    // document name.
    EXPECT_EQ(scripted.messages->shown[0].text, ui::textOrEmpty(win(), "FNF", "frmMain") + '\n' + commandLine);
    EXPECT_TRUE(win().documentName().isEmpty());
}

// An on/off document is Morse: it opens into the Morse pane, which becomes the active pane, and
// the text pane shows its text; a file of that name in plain text opens in the text pane.
TEST_F(MainWindowTest, OnOffDocumentOnTheCommandLineOpensIntoTheMorsePane) {
    storeList({{shippedDataFile("International.dic"), "International"}});
    const ShippedPass pass("International.dic");
    const QString message = QStringLiteral("ROOM 101 IN 2010");
    const QString morse = pass.toMorse(message);
    const struct {
        const char* name;
        QByteArray bytes;
        QString morse;
        QString text;
        bool toldPlain;
    } cases[] = {
        {"KEYED.MRB", "1 111000111", ". -   -", "AT", false},  // whatever the letter case
        {"keyed.mrc", documents::encodeOnOff(morse).toUtf8(), morse, message, false},
        {"old.mrc", "room 101 in 2010", morse, "room 101 in 2010", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.write(c.name, c.bytes);
        ASSERT_EQ(start(path), MainWindow::StartOutcome::Show);
        EXPECT_EQ(bottom()->toPlainText(), c.morse);
        EXPECT_EQ(top()->toPlainText(), c.text);
        EXPECT_EQ(win().activePane(), c.toldPlain ? top() : bottom());
        EXPECT_FALSE(win().isDocumentChanged());
        if (c.toldPlain) {
            ASSERT_EQ(messages().size(), 1);
            EXPECT_EQ(messages()[0], ui::textOrEmpty(win(), "NotOnOff", "frmMain").replace('$', path));
        } else {
            EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        }
        scripted.messages->shown.clear();
        window.reset();
    }
}

// Something of that name that cannot be read is told like a missing document, and the program
// starts untitled, not through the failure report of start-up.
TEST_F(MainWindowTest, UnreadableDocumentOnTheCommandLineIsToldAndTheProgramStartsUntitled) {
    const Fifo pipe(folder.file("pipe.txt"));
    ASSERT_TRUE(pipe.made());
    const QString unreadable[] = {
        folder.path(),     // a folder
        "/dev/null",       // a device
        pipe.path(),       // a pipe, refused without waiting for a writer
        "/proc/self/mem",  // an ordinary file whose reading fails, also for root
    };
    for (const QString& path : unreadable) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(start(path), MainWindow::StartOutcome::Show);
        ASSERT_EQ(scripted.messages->shown.size(), 1) << messages().join('|').toStdString();
        EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
        const QString text = scripted.messages->shown[0].text;
        EXPECT_TRUE(text.startsWith(ui::textOrEmpty(win(), "FNR", "frmMain") + '\n')) << text.toStdString();
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(win().documentName().isEmpty());
        EXPECT_TRUE(win().windowTitle().endsWith("[" + ui::textOrEmpty(win(), "UntitledFile", "frmMain") + "][*]"));
        EXPECT_FALSE((win().splashScreen() != nullptr));
        EXPECT_TRUE(top()->toPlainText().isEmpty());
        scripted.messages->shown.clear();
        window.reset();
    }
}

TEST_F(MainWindowTest, TheResetMessageIsInTheInterfaceLanguage) {
    ASSERT_TRUE(QFile::copy(QDir(testing_support::sourceDir()).filePath("data/ru.ini"), folder.file("ru.ini")));
    SettingsStore().write("Settings", "UIlanguage", "ru");
    ASSERT_EQ(start("/reset"), MainWindow::StartOutcome::Show);
    EXPECT_EQ(messages(), QStringList{"Настройки программы сброшены."});
}

TEST_F(MainWindowTest, SwitchesAreWholeCommandLinesOnly) {
    struct Case {
        const char* commandLine;
        MainWindow::StartOutcome outcome;
        const char* message;  // the first box shown, or nullptr for none
    };
    // The help text has two endings: after /? and -? the window opens, after --help and -h the
    // program quits. The two cases without a message quit silently.
    const Case cases[] = {
        {"/?", MainWindow::StartOutcome::Show, "Good command line switches:\n/reset - reset settings"},
        {"-?", MainWindow::StartOutcome::Show, "Good command line switches:"},
        {"/reset", MainWindow::StartOutcome::Show, "The application's settings is sucscessfully resetted."},
        {"/resetclose", MainWindow::StartOutcome::Quit, nullptr},
        {"/fixdic", MainWindow::StartOutcome::Quit, nullptr},
        {"--help", MainWindow::StartOutcome::Quit, "Good command line switches:"},
        {"-h", MainWindow::StartOutcome::Quit, "Good command line switches:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        SettingsStore().write("options", "FontN", "Arial");
        scripted.messages->shown.clear();
        EXPECT_EQ(start(c.commandLine), c.outcome);
        if (c.message) {
            // Stops the test before shown[0] is touched in an empty list.
            ASSERT_FALSE(scripted.messages->shown.isEmpty());
            EXPECT_TRUE(scripted.messages->shown[0].text.startsWith(c.message));
            EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Information);
            EXPECT_EQ(scripted.messages->shown.size(), 1) << "no not-found warning after a switch";
        } else {
            EXPECT_TRUE(scripted.messages->shown.isEmpty());
        }
        window.reset();
    }
    EXPECT_EQ(SettingsStore().read("options", "fontn", ""), "Arial") << "/fixdic leaves the font alone";
    EXPECT_EQ(SettingsStore().read("dics", "d1name", ""), "International Morse (Latin)") << "the default list";

    // In capitals it is a document name.
    scripted.messages->shown.clear();
    // Switches are compared with their letter case, so this one is looked for as a file and
    // reported as not found, just as it was given.
    ASSERT_EQ(start("/RESET"), MainWindow::StartOutcome::Show);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].text, ui::textOrEmpty(win(), "FNF", "frmMain") + "\n/RESET");
}

TEST_F(MainWindowTest, HelpBoxHasTheVersionInItsTitle) {
    ASSERT_EQ(start("/?"), MainWindow::StartOutcome::Show);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].title, "Tappograph 2.1");
    // Showing the help stores no font defaults; the fallback comes back.
    EXPECT_EQ(SettingsStore().read("options", "fontn", "unset"), "unset");
}

TEST_F(MainWindowTest, ResetWritesTheFontDefaults) {
    SettingsStore().write("options", "FontN", "Arial");
    SettingsStore().write("options", "FontS", "20");
    ASSERT_EQ(start("/resetclose"), MainWindow::StartOutcome::Quit);
    // The name was written as FontN and is read as fontn: section and key names in the settings
    // are case-blind.
    EXPECT_EQ(SettingsStore().read("options", "fontn", ""), "Courier New CYR");
    // A reset stores the size 11, which is not the 11.25 points that the panes take when the
    // stored size is not valid.
    EXPECT_EQ(SettingsStore().read("options", "fonts", ""), "11");
}

// The first step is shown before the component that reads the language files exists; it is
// in the interface language all the same.
TEST_F(MainWindowTest, UnregisteredIniLibraryEndsWithTheCommandThatRegistersIt) {
    ASSERT_TRUE(QFile::copy(QDir(testing_support::sourceDir()).filePath("data/ru.ini"), folder.file("ru.ini")));
    SettingsStore().write("Settings", "UIlanguage", "ru");
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tappograph/components.ini");
    QString stepUnderTheMessage;
    scripted.messages->whileShown = [&](QWidget* parent) {
        if (auto* splash = qobject_cast<SplashScreen*>(parent)) stepUnderTheMessage = splash->step();
    };
    EXPECT_EQ(start(), MainWindow::StartOutcome::Failed);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(scripted.messages->shown[0].text.contains("tappograph-regsvr"));
    EXPECT_TRUE(scripted.messages->shown[0].text.contains("libIni.so"));
    EXPECT_EQ(stepUnderTheMessage, "Загрузка модулей");
}

TEST_F(MainWindowTest, FirstStartRegistersTheIniLibraryOfTheProgramFolderOrTellsWhyItCannot) {
    const QString builtLibrary = QDir(testing_support::binDir()).filePath("libIni.so");
    const QString library = folder.file("libIni.so");
    struct Case {
        const char* name;
        std::function<void()> place;  // puts a libIni.so into the program folder
        MainWindow::StartOutcome outcome;
    };
    const Case cases[] = {
        // In this order: a library once loaded stays loaded under its name.
        {"a file that is no library", [&] { folder.write("libIni.so", "not a library"); }, MainWindow::StartOutcome::Failed},
        {"the Ini library", [&] { ASSERT_TRUE(QFile::copy(builtLibrary, library)); }, MainWindow::StartOutcome::Show},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QFile::copy does not overwrite, so the text file left by the first case has to go before
        // the library can be copied.
        QFile::remove(library);
        c.place();
        // Without the registry file the start has to register the library itself, from the program
        // folder.
        QFile::remove(com::registryFilePath());
        scripted.messages->shown.clear();
        EXPECT_EQ(start(), c.outcome);
        if (c.outcome == MainWindow::StartOutcome::Show) {
            EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
            // The registered path is the copy in the program folder, not the built library it was
            // copied from.
            EXPECT_EQ(com::registeredServer(ini::kClsidRWIni), library);
            // A caption from the language file shows that the library was not only registered but
            // also works.
            EXPECT_EQ(action("mnuFileOpen")->text(), ui::textOrEmpty(win(), "mnuFileOpen", "frmMain"));
        } else {
            ASSERT_EQ(scripted.messages->shown.size(), 1);
            EXPECT_TRUE(scripted.messages->shown[0].text.contains("Cannot load " + library)) << messages()[0].toStdString();
        }
        window.reset();
    }
    // The later tests of this process use the built library again.
    ASSERT_EQ(com::registerServerLibrary(builtLibrary), com::S_OK);
}

TEST_F(MainWindowTest, EveryWindowHasTheProgramsIcon) {
    application::setWindowIdentity();
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const QImage drawn = QImage(QDir(testing_support::sourceDir()).filePath("data/pictures/tappograph-48.png"))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(drawn.isNull());
    FontDialog dialog(win());
    AboutBox about(win());
    for (QWidget* shown : std::initializer_list<QWidget*>{&win(), &dialog, &about}) {
        SCOPED_TRACE(shown->objectName().toStdString());
        ASSERT_FALSE(shown->windowIcon().isNull());
        const QPixmap icon = shown->windowIcon().pixmap(QSize(48, 48), 1.0);
        EXPECT_EQ(icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
    }
    EXPECT_EQ(QGuiApplication::desktopFileName(), "io.github.tappograph.Tappograph");
}

TEST_F(MainWindowTest, SplashShowsNameVersionAndStepsAtOnce) {
    auto splash = std::make_unique<SplashScreen>();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->appText().section('\n', 1), "Version 2.1.0. Программа загружается...");
    EXPECT_EQ(splash->step(), "Подождите!");
    EXPECT_FALSE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "the messages of start-up show above it";
    splash->setStep("Loading modules");
    EXPECT_EQ(splash->findChild<QLabel*>("lblStep")->text(), "Loading modules");

    splash->setAppText("A longer title of three lines\nfor the splash\nto grow with");
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((splash->geometry().center() - centre).manhattanLength(), 2) << "the splash stays in the middle";
}

TEST_F(MainWindowTest, LanguageTextsReachTheWindowAndAMissingKeyLeavesAnEmptyCaption) {
    QFile en(folder.file("en.ini"));
    ASSERT_TRUE(en.open(QIODevice::ReadOnly));
    QByteArray text = en.readAll();
    en.close();
    // Renaming the key takes mnuBug out of the file and leaves the other entries as they are.
    text.replace("mnuBug=", "mnuBugGone=");
    text.replace("[frmMain]", "[FRMMAIN]");  // section names are case-blind
    folder.write("en.ini", text);
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_EQ(action("mnuBug")->text(), "");
    EXPECT_EQ(action("mnuHelpAbout")->text(), ui::textOrEmpty(win(), "mnuHelpAbout", "frmMain"));
    // A missing key gives an empty text on both sides of the comparison above, which would then
    // hold for nothing; this rules that out.
    EXPECT_FALSE(action("mnuHelpAbout")->text().isEmpty());
    EXPECT_EQ(widget<QToolButton>("chkPros")->toolTip(), ui::textOrEmpty(win(), "chkPros", "frmMain"));
    EXPECT_EQ(widget<QLabel>("lblWPM")->text(), ui::textOrEmpty(win(), "lblWPM", "frmMain"));
    // The button's text has a key of its own, cmdkey, unlike the widgets above, whose names are
    // their keys.
    EXPECT_EQ(widget<QToolButton>("Key")->text(), ui::textOrEmpty(win(), "cmdkey", "frmMain"));
}

// A document opened from the command line is saved back in its own encoding and line ends,
// and keeps its bytes however often it is saved; a new document after it is UTF-8 with LF.
TEST_F(MainWindowTest, DocumentsKeepTheirBytesFromTheCommandLineToEverySave) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray saved;
    };
    const QByteArray cp1251 = "\xcf\xd0\xc8\xc2\xc5\xd2\r\n\xcc\xc8\xd0";  // ПРИВЕТ / МИР in Windows-1251
    // In the mixed file one line ends in CR LF and two in LF, so LF wins and the first save turns
    // "A\r\n" into "A\n". The other files must come back byte for byte.
    const Case cases[] = {
        {"cp1251.txt", cp1251, cp1251},
        {"lf.txt", "A\nB\n", "A\nB\n"},
        {"crlf.txt", "A\r\nB", "A\r\nB"},
        {"mixed.txt", "A\r\nB\nC\n", "A\nB\nC\n"},  // the style of most of its lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.write(c.name, c.bytes);
        ASSERT_EQ(start(path), MainWindow::StartOutcome::Show);
        // Saving three times shows a change that would build up from one save to the next.
        for (int save = 1; save <= 3; ++save) {
            top()->moveCursor(QTextCursor::End);
            typeInto(top(), "a");  // a change, taken back: the text is as it was
            QTest::keyClick(top(), Qt::Key_Backspace);
            action("mnuFileSave")->trigger();
            EXPECT_EQ(testing_support::readAll(path).toHex(' '), c.saved.toHex(' ')) << "save " << save;
        }
        // The document was saved just before, so New has no changes to ask about.
        action("mnuFileNew")->trigger();
        top()->textCursor().insertText(QString::fromUtf8("п"));
        // A new document has no name, so Save goes through the file dialog, which needs its answer
        // beforehand.
        scripted.fileDialogs->setNextFileName(folder.file("new.txt"));
        action("mnuFileSave")->trigger();
        // The encoding of the document before must not carry over: in Windows-1251 this letter
        // would be the single byte CF, in UTF-8 it is D0 9F. The small letter that was inserted is
        // saved as a capital.
        EXPECT_EQ(testing_support::readAll(folder.file("new.txt")), QString::fromUtf8("П").toUtf8()) << "New is UTF-8";
        window->hide();
    }
}
