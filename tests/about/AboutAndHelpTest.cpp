#include "about/HelpLauncher.h"
#include "HelpArchive.h"
#include "dictionaries/AddDictionaryDialog.h"
#include "dictionaries/DictionaryEditor.h"
#include "dictionaries/DictionaryManager.h"
#include "find/FindReplaceDialog.h"
#include "find/MatchList.h"
#include "font/FontDialog.h"
#include "localization/LanguageDialog.h"
#include "print/PrintDialog.h"
#include "soundsettings/SoundSettingsDialog.h"
#include "about/AboutBox.h"
#include "about/TranslatorCredit.h"
#include "platform/ui/LinkLabel.h"
#include "support/MainWindowFixture.h"
#include "platform/settings/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class AboutAndHelpTest : public MainWindowTest {
protected:
    // The base fixture is set up before the window is started, so each test body finds a running
    // window. Whatever a test puts into the folder or the settings therefore arrives after the
    // start.
    void SetUp() override {
        MainWindowTest::SetUp();
        start();
    }
    // Puts empty files of these names into the Help folder of the program folder.
    QString helpFile(const QString& name) {
        // mkpath also succeeds when the folder is already there, so the helper can be called file
        // after file, and again after a test has removed the whole folder.
        QDir(folder.path()).mkpath(QStringLiteral("Help"));
        return folder.write(QStringLiteral("Help/") + name, {});
    }
    // Writes the stored setting directly instead of going through the language dialog. The window
    // is already running at that point, so these tests pass only if the language is looked up when
    // it is needed.
    void setLanguage(const QString& code) {
        win().settings().write(keys::section::Settings, keys::UIlanguage, code);
    }
};

// Expected when the viewer is missing, and also when the viewer is there but neither archive is.
// Both texts are compared word for word, so a change of the program's wording has to be repeated
// here.
const QString NoHelp1 =
    QStringLiteral("The help viewer or the help files are missing from the Help folder of the program. Reinstall the program to restore them.");
const QString NoHelp3 = QStringLiteral("Help in your language is not installed. The Russian help will open instead.");

TEST_F(AboutAndHelpTest, F1StartsTheViewerWithTheRussianArchiveWhenTheLanguagesOneIsMissing) {
    // There is a viewer and a Russian archive but no German one, which leads to the fallback: the
    // message comes first and the Russian archive is opened all the same.
    const QString viewer = helpFile(help::viewerName());
    const QString russian = helpFile(QStringLiteral("TappographHelpRu.7z"));
    // The German text differs from NoHelp3, so the check below can tell a message taken from the
    // language file from the built-in one.
    folder.write(QStringLiteral("de.ini"), "[frmMain]\r\nNoHelp3=Die deutsche Hilfe fehlt, die russische wird gezeigt.\r\n");
    setLanguage(QStringLiteral("de"));
    QTest::keyClick(&win(), Qt::Key_F1);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Die deutsche Hilfe fehlt, die russische wird gezeigt.")});
    // value(0) gives a default request when nothing was shown, so a missing message fails the
    // check instead of reading past the end of the list.
    EXPECT_EQ(scripted.messages->shown.value(0).icon, ui::MsgIcon::Information);
    // The archive's path is the one argument, however many blanks the folder's name holds.
    EXPECT_EQ(scripted.shell->programs, (QList<QStringList>{{viewer, russian, QStringLiteral("main.html")}}));
}

// Each case states which files exist, and from that which archive is opened and which message
// appears. With the viewer and only the Russian archive under "en", for example, the viewer starts
// with the Russian archive after the information NoHelp3; without the viewer nothing starts and
// NoHelp1 is shown as critical.
TEST_F(AboutAndHelpTest, HelpFindsTheArchiveOfTheLanguageOrReportsWhatIsMissing) {
    struct Case {
        const char* name;
        QStringList files;
        QString language;
        QString startedWith;  // archive the viewer is started with; empty: not started
        // Empty when the case must pass without any message; the icon is then not looked at.
        QString message;
        ui::MsgIcon icon;
    };
    // The endings are not spelled alike: "en" is in small letters and "Ru" has a capital.
    // Appending the code "ru" unchanged would give TappographHelpru.7z, a different file where
    // file names are case-sensitive.
    const QString en = QStringLiteral("TappographHelpen.7z");
    const QString ru = QStringLiteral("TappographHelpRu.7z");
    const QString viewer = help::viewerName();
    const QList<Case> cases{
        {"own archive", {viewer, en, ru}, QStringLiteral("en"), en, {}, ui::MsgIcon::None},
        {"ru finds TappographHelpRu", {viewer, en, ru}, QStringLiteral("ru"), ru, {}, ui::MsgIcon::None},
        {"russian instead", {viewer, ru}, QStringLiteral("en"), ru, NoHelp3, ui::MsgIcon::Information},
        {"no viewer", {en, ru}, QStringLiteral("en"), {}, NoHelp1, ui::MsgIcon::Critical},
        {"no archives", {viewer}, QStringLiteral("en"), {}, NoHelp1, ui::MsgIcon::Critical},
    };
    for (const Case& c : cases) {
        // Removing the folder keeps files of an earlier case from answering for this one: "no
        // viewer" follows three cases that each put a viewer there.
        QDir(folder.file(QStringLiteral("Help"))).removeRecursively();
        for (const QString& file : c.files) helpFile(file);
        setLanguage(c.language);
        scripted.messages->shown.clear();
        scripted.shell->programs.clear();
        action("mnuHelpHelp")->trigger();
        const QString helpFolder = folder.file(QStringLiteral("Help"));
        if (c.startedWith.isEmpty()) {
            EXPECT_TRUE(scripted.shell->programs.isEmpty()) << c.name;
        } else {
            // One start is expected, made up of the viewer's path, the archive's path and the
            // page. The menu item pressed in the main window asks for main.html, as F1 does there.
            EXPECT_EQ(scripted.shell->programs,
                      (QList<QStringList>{{QDir(helpFolder).filePath(viewer), QDir(helpFolder).filePath(c.startedWith),
                                           QStringLiteral("main.html")}}))
                << c.name;
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages().isEmpty()) << c.name;
        } else {
            // This has to be an ASSERT, because the next two checks index the first message and
            // there may be none.
            ASSERT_EQ(messages(), QStringList{c.message}) << c.name;
            EXPECT_EQ(scripted.messages->shown[0].icon, c.icon) << c.name;
            EXPECT_TRUE(scripted.messages->shown[0].title.isEmpty()) << c.name;  // the program's title
        }
    }
}

// Each window's page, in the archives the build packs.
TEST_F(AboutAndHelpTest, F1InEveryWindowOpensTheHelpAtThatWindowsPage) {
    const QString viewer = helpFile(help::viewerName());
    const QString archive = helpFile(QStringLiteral("TappographHelpen.7z"));
    auto keep = [](QWidget* w) { return std::unique_ptr<QWidget>(w); };
    struct Case {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> open;  // null: the main window
        QString page;
    };
    const QList<Case> cases{
        {"main window", nullptr, QStringLiteral("main.html")},
        {"find", [&] { return std::unique_ptr<QWidget>(); }, QStringLiteral("find.html")},
        {"match list", [&] { return keep(new MatchList(win())); }, QStringLiteral("find.html#regexp")},
        {"print", [&] { return keep(new PrintDialog(win())); }, QStringLiteral("print.html")},
        {"font", [&] { return keep(new FontDialog(win())); }, QStringLiteral("font.html")},
        {"about", [&] { return keep(new AboutBox(win())); }, QStringLiteral("help.html#menu")},
        {"language", [&] { return keep(new LanguageDialog(win())); }, QStringLiteral("language.html")},
        {"manager", [&] { return keep(new DictionaryManager(win())); }, QStringLiteral("dictionaries.html#manager")},
        {"add", [&] { return keep(new AddDictionaryDialog(win())); }, QStringLiteral("dictionaries.html#add")},
        {"editor", [&] { return keep(new DictionaryEditor(win())); }, QStringLiteral("dictionaries.html#editor")},
        {"sound options", [&] { return keep(new SoundSettingsDialog(win())); }, QStringLiteral("sound.html#options")},
    };
    const HelpArchive english = HelpArchive::read(QDir(testing_support::binDir()).filePath(QStringLiteral("Help/TappographHelpen.7z")));
    const HelpArchive russian = HelpArchive::read(QDir(testing_support::binDir()).filePath(QStringLiteral("Help/TappographHelpRu.7z")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        scripted.shell->programs.clear();
        std::unique_ptr<QWidget> opened = c.open ? c.open() : nullptr;
        QWidget* target = opened ? opened.get() : &win();
        if (c.open && !opened) target = FindReplaceDialog::showDialog(win());
        target->show();
        target->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(target));  // F1 is the active window's
        QTest::keyClick(target, Qt::Key_F1);
        EXPECT_EQ(scripted.shell->programs, (QList<QStringList>{{viewer, archive, c.page}}));
        if (target != &win()) target->close();

        const QString file = c.page.section(u'#', 0, 0);
        const QString anchor = c.page.section(u'#', 1);
        for (const HelpArchive* pages : {&english, &russian}) {
            ASSERT_TRUE(pages->files.contains(file)) << file.toStdString();
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(pages->files.value(file).contains("id=\"" + anchor.toUtf8() + '"')) << c.page.toStdString();
            }
        }
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

TEST_F(AboutAndHelpTest, AboutBoxShowsVersionCreditAndLinksToTheProgramPage) {
    AboutBox about(win());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tappograph"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Tappograph - Morse code converter"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version 2.1.0"));
    EXPECT_EQ(about.lblLexiport->text(), QStringLiteral("Dictionary module, version 2.0.2"));
    EXPECT_TRUE(about.lblLicense->text().contains("GPL-3.0-or-later")) << about.lblLicense->text().toStdString();
    EXPECT_TRUE(about.lblLicense->isVisible());
    // A label taller than one line of its font holds at least two lines. The height means
    // something only after the layout has run, hence the wait for exposure above.
    EXPECT_GT(about.lblLicense->height(), about.lblLicense->fontMetrics().height()) << "the licence wraps";
    EXPECT_EQ(about.lblTransl->text(), QStringLiteral("English user interface\nTranslated by the Tappograph team\n"
                                                      "Copyright (c) the Tappograph team (Help menu, Support Forum)"));
    EXPECT_FALSE(about.picIcon->pixmap().isNull());

    // The first click uses the built-in site, the second the site stored while the box is open, so
    // the address must be built at the click. The stored trailing slash must not be doubled before
    // "apps".
    QTest::mouseClick(about.lblWWW, Qt::LeftButton);
    win().settings().write(keys::section::Options, keys::WebSite, QStringLiteral("http://morse.example.net/"));
    QTest::mouseClick(about.lblWWW, Qt::LeftButton);
    EXPECT_EQ(scripted.shell->urls, (QStringList{QStringLiteral("https://tappograph.example/apps/tappograph.php?v=21"),
                                                 QStringLiteral("http://morse.example.net/apps/tappograph.php?v=21")}));

    QTest::mouseDClick(about.picIcon, Qt::LeftButton);
    // Asserted before the reference below is bound to the first element.
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    const ui::MessageRequest& box = scripted.messages->shown[0];
    EXPECT_EQ(box.title, QStringLiteral("COder and DEcoder for the MORSE system, v2.1.0"));
    EXPECT_EQ(box.icon, ui::MsgIcon::Information);
    const QStringList lines = box.text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Отладочная информация Tappograph:"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Command$=")));
    EXPECT_EQ(lines[2], QStringLiteral("App.Path=") + folder.path());
    EXPECT_EQ(lines[3], QStringLiteral("App.EXEName=about_tests"));
    EXPECT_EQ(lines.mid(4), (QStringList{QStringLiteral("Err.Number=0"), QStringLiteral("Err.Description=")}));

    QTest::keyClick(about.cmdOK, Qt::Key_Space);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutAndHelpTest, TheWebLinkOpensOnlyOnALeftClickReleasedOnIt) {
    AboutBox about(win());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QWidget* link = about.lblWWW;
    const QPoint on = link->rect().center();
    // A point 20 pixels beyond the right edge of the link, at the same height.
    const QPoint off(link->width() + 20, on.y());
    QTest::mouseClick(link, Qt::RightButton, {}, on);
    QTest::mouseClick(link, Qt::MiddleButton, {}, on);
    QTest::mousePress(link, Qt::LeftButton, {}, on);
    // The release still goes to the link, with a position outside it, so the link has to judge by
    // the position and not just by the event.
    QTest::mouseRelease(link, Qt::LeftButton, {}, off);  // pressed, then moved off before letting go
    EXPECT_TRUE(scripted.shell->urls.isEmpty()) << scripted.shell->urls.join(u' ').toStdString();
    // A proper click must still work; otherwise a dead link would also pass the check above.
    QTest::mouseClick(link, Qt::LeftButton, {}, on);
    EXPECT_EQ(scripted.shell->urls.size(), 1);
}

TEST_F(AboutAndHelpTest, ACreditWithoutItsSectionKeepsItsSeparators) {
    folder.write(QStringLiteral("xx.ini"), "[frmMain]\r\nTitle=Tappograph\r\n");
    setLanguage(QStringLiteral("xx"));  // a language file without the credit's texts
    EXPECT_EQ(about::translatorCredit(win()), QStringLiteral("\r\n\r\n ()"));
}

TEST_F(AboutAndHelpTest, BothForumItemsOpenTheSupportTopic) {
    action("mnuPhpBB")->trigger();
    action("mnuBug")->trigger();
    const QString topic = QStringLiteral("https://tappograph.example/phpBB3/viewtopic.php?f=4&t=75");
    EXPECT_EQ(scripted.shell->urls, (QStringList{topic, topic}));
}

// Without a browser each link says so and shows the address to copy.
TEST_F(AboutAndHelpTest, ALinkThatCannotBeOpenedSaysSoWithItsAddress) {
    scripted.shell->succeed = false;
    AboutBox about(win());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    struct Case {
        const char* name;
        std::function<void()> click;
        QString address;
    };
    const QString topic = QStringLiteral("https://tappograph.example/phpBB3/viewtopic.php?f=4&t=75");
    for (const Case& c : {Case{"forum", [&] { action("mnuPhpBB")->trigger(); }, topic},
                          Case{"About box", [&] { QTest::mouseClick(about.lblWWW, Qt::LeftButton); },
                               QStringLiteral("https://tappograph.example/apps/tappograph.php?v=21")}}) {
        SCOPED_TRACE(c.name);
        scripted.messages->shown.clear();
        c.click();
        ASSERT_EQ(scripted.messages->shown.size(), 1);
        EXPECT_EQ(scripted.messages->shown[0].text,
                  QStringLiteral("The web browser could not be opened for this address:\n%1\n\n"
                                 "Copy the address and open it in your browser yourself.").arg(c.address));
        EXPECT_EQ(scripted.messages->shown[0].icon, ui::MsgIcon::Warning);
    }
    scripted.shell->succeed = true;
    scripted.messages->shown.clear();
    action("mnuPhpBB")->trigger();
    EXPECT_TRUE(scripted.messages->shown.isEmpty());
}

// The site is used only when it is an http or https address with a host; otherwise the built-in
// site takes its place. The topic's path is appended either way.
TEST_F(AboutAndHelpTest, TheWebSiteSettingOpensOnlyWebAddresses) {
    struct Case {
        const char* stored;
        const char* opened;  // the forum topic's site
    };
    const Case cases[] = {
        {"HTTP://Morse.Example.net/", "HTTP://Morse.Example.net"},
        {"https://morse.example.net:8443", "https://morse.example.net:8443"},
        {"file:///etc/passwd", "https://tappograph.example"},
        {"javascript:alert(1)", "https://tappograph.example"},
        {"ftp://files.example.net", "https://tappograph.example"},
        {"/usr/bin/xterm", "https://tappograph.example"},
        {"https://", "https://tappograph.example"},
        {"", "https://tappograph.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        win().settings().write(keys::section::Options, keys::WebSite, QString::fromUtf8(c.stored));
        scripted.shell->urls.clear();
        action("mnuPhpBB")->trigger();
        EXPECT_EQ(scripted.shell->urls,
                  QStringList{QString::fromUtf8(c.opened) + QStringLiteral("/phpBB3/viewtopic.php?f=4&t=75")});
    }
}

TEST_F(AboutAndHelpTest, MenuItemsOpenTheirDialogsModal) {
    struct Case {
        QAction* action;
        const char* dialog;
    };
    for (const Case& c : {Case{action("mnuFilePrint"), "frmPrint"}, Case{action("mnuViewSetFont"), "frmSetFont"},
                          Case{action("mnuHelpAbout"), "frmAbout"}}) {
        QString seen;
        // Queued before the trigger, because trigger() does not return while the modal dialog is
        // open. The timer fires inside the dialog's own event loop, notes its name and closes it,
        // which lets trigger() return. With no modal window the name stays empty and the
        // comparison fails.
        QTimer::singleShot(0, [&seen] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = modal->objectName();
                modal->close();
            }
        });
        c.action->trigger();
        EXPECT_EQ(seen, QString::fromLatin1(c.dialog));
    }
    EXPECT_TRUE(messages().isEmpty());
}

}  // namespace
