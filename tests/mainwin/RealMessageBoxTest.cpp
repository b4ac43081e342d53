// Qt's own message boxes over the real window, for what the scripted ones cannot show: which
// window is on top while a box waits for the user. Run under Xvfb by scripts/test.
#include "support/DiskFull.h"
#include "support/MainWindowFixture.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QLineEdit>
#include <QTest>

#include <cerrno>
#include <functional>

namespace {

QStringList visibleDialogs() {
    QStringList shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && qobject_cast<QDialog*>(top)) shown << top->objectName() + u'/' + top->metaObject()->className();
    }
    return shown;
}

}  // namespace

// Writers of the window on a full disk, each failing with the system's reason: the message is
// the one window on top (an export fails at its first samples, before its progress dialog could
// show, which then never shows after it), and Return (OK) closes it.
TEST_F(MainWindowTest, AWriteThatFailsAtOnceShowsOneMessageOnTopThatOkCloses) {
    realMessageBoxes = true;
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    typeInto(top(), QString(40, u'a'));  // the fixture's dictionary knows the letter A
    struct Case {
        const char* what;
        QString file;  // the one the message names
        std::function<void()> write;
    };
    const Case cases[] = {
        {"export sound", folder.file("full.wav"), [&] { action("mnuFileExportSound")->trigger(); }},
        {"save a document", folder.file("full.txt"), [&] { action("mnuFileSaveAs")->trigger(); }},
        {"a setting", win().settings().fileName(), [&] { widget<QLineEdit>("txtWPM")->setText("18"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripted.fileDialogs->setNextFileName(c.file);
        const QByteArray before = testing_support::readAll(c.file);
        ModalScript script;
        QString told;
        QStringList onTop;
        bool boxWasActive = false;
        script.when<QMessageBox>([&](QMessageBox& box) {
            // Room for a progress dialog's own timer and a job's queued progress to show it.
            for (int i = 0; i < 50; ++i) QApplication::processEvents();
            told = box.text();
            onTop = visibleDialogs();
            boxWasActive = QApplication::activeModalWidget() == &box && QTest::qWaitForWindowActive(&box);
            QTest::keyClick(&box, Qt::Key_Return);
        });
        {
            const DiskFull full(16);
            c.write();
        }

        EXPECT_EQ(script.unused(), 0);
        EXPECT_EQ(script.hiddenByWatchdog(), 0) << "the message could not be closed";
        EXPECT_TRUE(boxWasActive);
        ASSERT_EQ(onTop.size(), 1) << onTop.join(u' ').toStdString();
        EXPECT_TRUE(onTop[0].endsWith("QMessageBox")) << onTop[0].toStdString();
        EXPECT_TRUE(told.contains(c.file) && told.contains(text::systemReason(EFBIG))) << told.toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(visibleDialogs(), QStringList{});
        EXPECT_EQ(testing_support::readAll(c.file), before) << "the old file, or none, as before";
    }
}
