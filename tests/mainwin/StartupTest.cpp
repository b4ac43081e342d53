#include "MainWindowFixture.h"

#include "mainwin/SettingsKeys.h"
#include "mainwin/frmSplash.h"
#include "platform/settings/SettingsStore.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <QPlainTextEdit>

using ui::MsgIcon;

TEST_F(MainWindowTest, MissingLanguageFileEndsTheProgramAndStoresRussian) {
    QFile::remove(folder.file("en.ini"));
    EXPECT_EQ(start(), frmMain::StartOutcome::Quit);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    const ui::MessageRequest& box = scripted.messages->shown[0];
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_TRUE(box.text.startsWith("TAPPOGRAPH\nThis program has performed an illegal operation"));
    EXPECT_TRUE(box.text.contains("\n\nTAPPOGRAPH\nПрограмма выполнила недопустимую операцию"));
    EXPECT_EQ(SettingsStore().read("Settings", "UIlanguage", "none"), "ru");
}

TEST_F(MainWindowTest, MissingLanguageFileKeepsAStoredLanguage) {
    SettingsStore().write("Settings", "UIlanguage", "de");
    EXPECT_EQ(start(), frmMain::StartOutcome::Quit);
    EXPECT_EQ(SettingsStore().read("Settings", "UIlanguage", "none"), "de");
}

TEST_F(MainWindowTest, NoStoredDictionaryListEndsWithItsMessage) {
    SettingsStore().remove("Dics", "DCount");
    EXPECT_EQ(start(), frmMain::StartOutcome::Quit);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(scripted.messages->shown[0].text.contains("/fixdic"));
    EXPECT_FALSE(scripted.messages->shown[0].text.contains('$'));
}

TEST_F(MainWindowTest, StartsUntitledWithTheFirstDictionarySelected) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(win().windowTitle(), win().GetUiStr("Title", "frmMain") + " - [" +
                                       win().GetUiStr("UntitledFile", "frmMain") + "]");
    EXPECT_EQ(win().ActiveBox, win().txtTop);
    EXPECT_FALSE(win().IsChanged);
    EXPECT_FALSE(win().splashLoaded());
    EXPECT_EQ(win().mnuFileOpen->text(), win().GetUiStr("mnuFileOpen", "frmMain"));
}

TEST_F(MainWindowTest, QuotedDocumentOnTheCommandLineOpens) {
    const QString path = folder.write("my letter.txt", "a a\r\nb");
    ASSERT_EQ(start('"' + path + '"'), frmMain::StartOutcome::Show);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(win().txtTop->toPlainText(), "A A\nB\n");
    EXPECT_EQ(win().txtBottom->toPlainText(), ".- .-\nB\n");
    EXPECT_EQ(win().fiNa, path);
    EXPECT_FALSE(win().IsChanged);
    EXPECT_TRUE(win().windowTitle().endsWith(" - [" + path + "]"));
}

TEST_F(MainWindowTest, MissingDocumentWarnsWithTheCommandLineAsGiven) {
    const QString commandLine = '"' + folder.file("nothing.txt") + '"';
    ASSERT_EQ(start(commandLine), frmMain::StartOutcome::Show);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(scripted.messages->shown[0].text, win().GetUiStr("FNF", "frmMain") + '\n' + commandLine);
    EXPECT_TRUE(win().fiNa.isEmpty());
}

TEST_F(MainWindowTest, OnOffDocumentIsDecodedWhateverTheLetterCase) {
    const QString path = folder.write("KEYED.MRB", "1 111000111");
    ASSERT_EQ(start(path), frmMain::StartOutcome::Show);
    EXPECT_EQ(win().txtTop->toPlainText(), ". -   -\n");
    EXPECT_FALSE(win().IsChanged);
}

TEST_F(MainWindowTest, UnreadableDocumentGivesTheFailureReportNamingTheStep) {
    // An ordinary file whose reading fails, also for root.
    const QString path = "/proc/self/mem";
    ASSERT_EQ(start(path), frmMain::StartOutcome::Show);
    ASSERT_EQ(scripted.messages->shown.size(), 2);
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(scripted.messages->shown[0].text.endsWith('\n' + win().GetUiStr("PleaseRestart", "frmMain")));
    EXPECT_EQ(scripted.messages->shown[1].icon, MsgIcon::Critical);
    EXPECT_EQ(scripted.messages->shown[1].text,
              win().GetUiStr("FailedAct", "frmMain") + "Загружаю " + path + " ...");
    EXPECT_TRUE(win().windowTitle().endsWith("[Tappograph - err number:75]"));
    EXPECT_FALSE(win().splashLoaded());
    EXPECT_TRUE(win().txtTop->toPlainText().isEmpty());
}

TEST_F(MainWindowTest, SwitchesAreWholeCommandLinesOnly) {
    struct Case {
        const char* commandLine;
        frmMain::StartOutcome outcome;
        const char* message;  // the first box shown, or nullptr for none
    };
    const Case cases[] = {
        {"/?", frmMain::StartOutcome::Show, "Good command line switches:\n/reset - reset settings"},
        {"-?", frmMain::StartOutcome::Show, "Good command line switches:"},
        {"/reset", frmMain::StartOutcome::Show, "The application's settings is sucscessfully resetted."},
        {"/resetclose", frmMain::StartOutcome::Quit, nullptr},
        {"/fixdic", frmMain::StartOutcome::Quit, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        SettingsStore().write("options", "FontN", "Arial");
        scripted.messages->shown.clear();
        EXPECT_EQ(start(c.commandLine), c.outcome);
        if (c.message) {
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
    ASSERT_EQ(start("/RESET"), frmMain::StartOutcome::Show);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].text, win().GetUiStr("FNF", "frmMain") + "\n/RESET");
}

TEST_F(MainWindowTest, HelpBoxHasTheVersionInItsTitle) {
    ASSERT_EQ(start("/?"), frmMain::StartOutcome::Show);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].title, "Tappograph 2.1");
    EXPECT_EQ(SettingsStore().read("options", "fontn", "unset"), "unset");
}

TEST_F(MainWindowTest, ResetWritesTheFontDefaults) {
    SettingsStore().write("options", "FontN", "Arial");
    SettingsStore().write("options", "FontS", "20");
    ASSERT_EQ(start("/resetclose"), frmMain::StartOutcome::Quit);
    EXPECT_EQ(SettingsStore().read("options", "fontn", ""), "Courier New CYR");
    EXPECT_EQ(SettingsStore().read("options", "fonts", ""), "11");
}

TEST_F(MainWindowTest, UnregisteredIniLibraryEndsWithTheCommandThatRegistersIt) {
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tappograph/components.ini");
    EXPECT_EQ(start(), frmMain::StartOutcome::Quit);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(scripted.messages->shown[0].text.contains("tappograph-regsvr"));
    EXPECT_TRUE(scripted.messages->shown[0].text.contains("libIni.so"));
}

TEST_F(MainWindowTest, SplashShowsNameVersionAndStepsAtOnce) {
    window = std::make_unique<frmMain>(folder.path(), scripted.services());
    frmSplash* splash = window->splash();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->appText().section('\n', 1), "Version 2.1.0. Программа загружается...");
    EXPECT_EQ(splash->step(), "Подождите!");
    splash->SetStep("Loading modules");
    EXPECT_EQ(splash->findChild<QLabel*>("lblStep")->text(), "Loading modules");
}

TEST_F(MainWindowTest, LanguageTextsReachTheWindowAndAMissingKeyLeavesAnEmptyCaption) {
    QFile en(folder.file("en.ini"));
    ASSERT_TRUE(en.open(QIODevice::ReadOnly));
    QByteArray text = en.readAll();
    en.close();
    text.replace("mnuBug=", "mnuBugGone=");
    text.replace("[frmMain]", "[FRMMAIN]");  // section names are case-blind
    folder.write("en.ini", text);
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    EXPECT_EQ(win().mnuBug->text(), "");
    EXPECT_EQ(win().mnuHelpAbout->text(), win().GetUiStr("mnuHelpAbout", "frmMain"));
    EXPECT_FALSE(win().mnuHelpAbout->text().isEmpty());
    EXPECT_EQ(win().chkPros->toolTip(), win().GetUiStr("chkPros", "frmMain"));
    EXPECT_EQ(win().lblWPM->text(), win().GetUiStr("lblWPM", "frmMain"));
    EXPECT_EQ(win().Key->text(), win().GetUiStr("cmdkey", "frmMain"));
}
