// Qt's own message boxes over the real window, for what the scripted ones cannot show: which
// window is on top while a box waits for the user. Run under Xvfb by scripts/test.
#include "support/DiskFull.h"
#include "support/MainWindowFixture.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>

#include <cerrno>

namespace {

QStringList visibleDialogs() {
    QStringList shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && qobject_cast<QDialog*>(top)) shown << top->objectName() + u'/' + top->metaObject()->className();
    }
    return shown;
}

}  // namespace

// An export onto a full disk fails at its first samples, before its progress dialog could
// show: the message is the one window on top, the progress dialog never shows after it, and
// Return (OK) closes it.
TEST_F(MainWindowTest, AnExportThatFailsAtOnceShowsOneMessageOnTopThatOkCloses) {
    realMessageBoxes = true;
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    typeInto(top(), "aaa");  // the fixture's dictionary knows the letter A
    scripted.fileDialogs->setNextFileName(folder.file("full.wav"));

    ModalScript script;
    QString told;
    QStringList onTop;
    bool boxWasActive = false;
    script.when<QMessageBox>([&](QMessageBox& box) {
        // Room for the progress dialog's own timer and the job's queued progress to show it.
        for (int i = 0; i < 50; ++i) QApplication::processEvents();
        told = box.text();
        onTop = visibleDialogs();
        boxWasActive = QApplication::activeModalWidget() == &box && QTest::qWaitForWindowActive(&box);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    {
        const DiskFull full(16);
        action("mnuFileExportSound")->trigger();
    }

    EXPECT_EQ(script.unused(), 0);
    EXPECT_EQ(script.hiddenByWatchdog(), 0) << "the message could not be closed";
    EXPECT_TRUE(boxWasActive);
    ASSERT_EQ(onTop.size(), 1) << onTop.join(u' ').toStdString();
    EXPECT_TRUE(onTop[0].endsWith("QMessageBox")) << onTop[0].toStdString();
    EXPECT_TRUE(told.contains(folder.file("full.wav") + ": " + text::systemReason(EFBIG))) << told.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(visibleDialogs(), QStringList{});
}
