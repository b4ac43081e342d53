/*
 * Runs the built programs as separate processes on a real X display: registration, a set-up run,
 * then the program itself. The screen is grabbed while it runs and judged by its number of
 * colours, and the picture is saved for a person to look at.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

QString program(const QString& name) { return QDir(testing_support::binDir()).filePath(name); }

// Looks at every fourth pixel both ways, about a sixteenth of the image, which is enough to tell a
// drawn window from a plain one.
int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

}  // namespace

// The set-up of scripts/run (registration, the default dictionary list), then the program as a
// user starts it, and a screenshot of the screen it draws on.
TEST(Smoke, ProgramStartsAndDrawsItsMainWindow) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs a real X display";

    ASSERT_EQ(QProcess::execute(program("tappograph-regsvr"), {program("libIni.so")}), 0);
    QProcess fixdic;
    fixdic.start(program("tappograph"), {"/fixdic"});
    ASSERT_TRUE(fixdic.waitForFinished(20000));
    ASSERT_EQ(fixdic.exitCode(), 0) << fixdic.readAllStandardError().toStdString();

    QProcess tappograph;
    // The program's own output appears in the test's log.
    tappograph.setProcessChannelMode(QProcess::ForwardedChannels);
    tappograph.start(program("tappograph"), {});
    ASSERT_TRUE(tappograph.waitForStarted(10000));
    // Started means just that the process exists; drawing the window takes longer.
    QTest::qWait(3000);
    ASSERT_EQ(tappograph.state(), QProcess::Running) << "the program ended by itself";

    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString file = QDir(testing_support::binDir()).filePath("../smoke-main-window.png");
    EXPECT_TRUE(shot.save(file));
    EXPECT_GT(distinctColours(shot), 8) << "the screen shows more than a blank window";

    tappograph.terminate();
    if (!tappograph.waitForFinished(5000)) tappograph.kill();
}
