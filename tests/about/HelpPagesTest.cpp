#include "HelpInstance.h"
#include "HelpViewer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

namespace {

QString builtPath(const QString& name) { return QDir(testing_support::binDir()).filePath(QStringLiteral("Help/") + name); }
HelpArchive built(const QString& name) { return HelpArchive::read(builtPath(name)); }

// Only the page names, as a set, so that two archives can be compared without regard to order or
// to the language of their contents.
QSet<QString> pages(const HelpArchive& archive) {
    QSet<QString> names;
    for (auto it = archive.files.constBegin(); it != archive.files.constEnd(); ++it) names.insert(it.key());
    return names;
}

TEST(HelpPages, BothArchivesHoldTheSamePagesAndEveryLinkLeadsToOne) {
    const HelpArchive english = built(QStringLiteral("TappographHelpen.7z"));
    const HelpArchive russian = built(QStringLiteral("TappographHelpRu.7z"));
    // Read errors are ruled out first, since two archives that both failed to load could compare
    // as equal. The minimum number of pages below guards against the same thing.
    ASSERT_TRUE(english.error.isEmpty()) << english.error.toStdString();
    ASSERT_TRUE(russian.error.isEmpty()) << russian.error.toStdString();
    EXPECT_EQ(pages(english), pages(russian));
    EXPECT_GE(pages(english).size(), 8);

    static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    static const QRegularExpression anchor(QStringLiteral("(?:id|name)=\"([^\"]+)\""));
    for (const HelpArchive* archive : {&english, &russian}) {
        for (auto it = archive->files.constBegin(); it != archive->files.constEnd(); ++it) {
            const QString html = QString::fromUtf8(it.value());
            EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << it.key().toStdString();
            for (auto m = link.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(1);
                if (target.contains(u':')) continue;  // a web address
                // "dictionaries.html#add" gives a page and a fragment. A link such as "#add" has
                // an empty page and points into the page that contains it, so the file is then the
                // current key.
                const QString page = target.section(u'#', 0, 0);
                const QString fragment = target.section(u'#', 1);
                const QString file = page.isEmpty() ? it.key() : page;
                ASSERT_TRUE(archive->files.contains(file)) << it.key().toStdString() << " links to " << target.toStdString();
                if (!fragment.isEmpty()) {
                    EXPECT_TRUE(QString::fromUtf8(archive->files.value(file)).contains(QStringLiteral("id=\"%1\"").arg(fragment)))
                        << it.key().toStdString() << " links to " << target.toStdString();
                }
            }
        }
    }
}

TEST(HelpPages, TheViewerOpensWithTheContentsAndFollowsLinks) {
    HelpViewer viewer(built(QStringLiteral("TappographHelpRu.7z")), builtPath(QStringLiteral("TappographHelpRu.7z")));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(viewer.startPage(), QStringLiteral("index.html"));
    EXPECT_FALSE(viewer.windowTitle().isEmpty());
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("Tappograph")));
    viewer.browser()->setSource(QUrl(QStringLiteral("find.html")));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("\\л\\б")));
    EXPECT_TRUE(viewer.browser()->isBackwardAvailable());
    EXPECT_EQ(viewer.browser()->accessibleName(), viewer.windowTitle()) << "the page is read by its title";
    EXPECT_NE(viewer.windowTitle(), QStringLiteral("Tappograph"));
}

// The real viewer program, started as F1 starts it while this test's viewer is open.
TEST(HelpPages, ASecondViewerHandsItsPageToTheOpenOneAndEnds) {
    testing_support::TempDir runtime;  // the user's runtime folder, where the viewers meet
    // Set before the server listens and before the child's environment is copied, so that both
    // viewers look in the same folder, apart from any viewer the user has open.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString english = builtPath(QStringLiteral("TappographHelpen.7z"));
    HelpViewer viewer(built(QStringLiteral("TappographHelpen.7z")), english);
    viewer.showPage(QStringLiteral("print.html"));
    EXPECT_EQ(viewer.browser()->source().path(), QStringLiteral("/print.html")) << "the page it is started at";
    HelpServer server(viewer);
    // The server must be listening before the second viewer starts, or that one would find nobody
    // to take its page.
    ASSERT_TRUE(server.listen());
    // Starting minimized makes it visible whether the handed-over page also brings the window
    // back.
    viewer.showMinimized();

    struct Case {
        QString archive, page, shownPath, fragment, word;
    };
    // The first case names the archive that is already open and an anchor in it; the second names
    // the other archive, so the open viewer has to change archives as well as pages.
    for (const Case& c : {Case{english, QStringLiteral("dictionaries.html#editor"), QStringLiteral("/dictionaries.html"),
                               QStringLiteral("editor"), QStringLiteral("Dictionaries")},
                          Case{builtPath(QStringLiteral("TappographHelpRu.7z")), QStringLiteral("find.html"),
                               QStringLiteral("/find.html"), QString(), QStringLiteral("Поиск")}}) {
        SCOPED_TRACE(c.page.toStdString());
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child process then needs no display. The rest of the environment is kept, including
        // the runtime folder set above.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(environment);
        second.start(builtPath(QStringLiteral("7html")), {c.archive, c.page});
        ASSERT_TRUE(second.waitForStarted());
        // This wait keeps running the test's event loop, which the server needs to answer. A
        // blocking wait for the process would leave both sides waiting for each other until the
        // time ran out.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);  // the open viewer answers meanwhile
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        EXPECT_EQ(viewer.browser()->source().path(), c.shownPath);
        EXPECT_EQ(viewer.browser()->source().fragment(), c.fragment);
        EXPECT_TRUE(viewer.browser()->toPlainText().contains(c.word));
        EXPECT_TRUE(viewer.isVisible());
        EXPECT_FALSE(viewer.isMinimized()) << "brought to the front";
        // Minimized again, so that the next case cannot pass on the window state left by this one.
        viewer.showMinimized();
    }
}

// Covers two failures: a file that exists but holds plain text, and a path where nothing was
// written. Both are reported through the error field of the returned archive.
TEST(HelpPages, AFileThatIsNoArchiveIsReported) {
    testing_support::TempDir folder;
    const HelpArchive broken = HelpArchive::read(folder.write(QStringLiteral("x.7z"), "not an archive"));
    EXPECT_FALSE(broken.error.isEmpty());
    EXPECT_FALSE(HelpArchive::read(folder.file(QStringLiteral("missing.7z"))).error.isEmpty());
}

}  // namespace

// The viewer is closed from the keyboard: Escape, and Ctrl+W as other windows of pages close.
TEST(HelpPages, TheViewerClosesWithEscapeAndCtrlW) {
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(key.toString().toStdString());
        HelpViewer viewer(built(QStringLiteral("TappographHelpen.7z")), builtPath(QStringLiteral("TappographHelpen.7z")));
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
        viewer.browser()->setFocus();
        QTest::keySequence(viewer.browser(), key);
        EXPECT_FALSE(viewer.isVisible());
    }
}
