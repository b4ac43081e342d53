#include "MainWindowFixture.h"
#include "support/DiskFull.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

using testing_support::readAll;
using ui::MsgAnswer;
using ui::MsgButtons;

namespace {

class FileCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    }
    void type(const QString& text) { typeInto(win().txtTop, text); }
    int questions() const {
        int n = 0;
        for (const ui::MessageRequest& r : scripted.messages->shown) n += r.buttons == MsgButtons::YesNoCancel;
        return n;
    }
};

}  // namespace

TEST_F(FileCommandsTest, NewOnAnUnchangedDocumentAsksNothing) {
    win().txtTop->setPlainText("A");
    win().IsChanged = false;
    win().mnuFileNew->trigger();
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(win().txtTop->toPlainText(), "");
    EXPECT_EQ(win().txtBottom->toPlainText(), "");
    EXPECT_FALSE(win().IsChanged);
    EXPECT_TRUE(win().fiNa.isEmpty());
}

TEST_F(FileCommandsTest, SaveAsAsksForANameThenSaveWritesWithoutADialog) {
    type("a");
    const QString path = folder.file("doc.txt");
    scripted.fileDialogs->setNextFileName(path);
    win().mnuFileSaveAs->trigger();
    ASSERT_EQ(scripted.fileDialogs->saved.size(), 1);
    EXPECT_EQ(scripted.fileDialogs->saved[0].title, win().GetUiStr("SaveTitle", "frmMain"));
    EXPECT_EQ(readAll(path), "A");
    EXPECT_EQ(win().fiNa, path);
    EXPECT_TRUE(win().IsChanged) << "saving leaves the flag as it was";

    QTest::keyClick(win().txtTop, Qt::Key_Return);
    type("a");
    win().mnuFileSave->trigger();
    EXPECT_EQ(scripted.fileDialogs->saved.size(), 1) << "no second dialog";
    EXPECT_EQ(readAll(path), "A\r\nA");
}

TEST_F(FileCommandsTest, CancelledSaveAsWritesNothingAndKeepsTheName) {
    type("a");
    win().fiNa = folder.file("kept.txt");
    scripted.fileDialogs->setNextFileName(std::nullopt);
    win().mnuFileSaveAs->trigger();
    EXPECT_EQ(win().fiNa, folder.file("kept.txt"));
    EXPECT_FALSE(QFile::exists(folder.file("kept.txt")));
    EXPECT_TRUE(scripted.messages->shown.isEmpty()) << "Cancel ends the command silently";
}

TEST_F(FileCommandsTest, FileNameChoosesTheStoredForm) {
    typeInto(win().txtBottom, ". -");  // a dot and a dash, one unit apart
    struct Case {
        const char* name;
        QByteArray stored;
    };
    const Case cases[] = {
        {"plain.txt", ". -"},
        {"MORSE.MRC", "1 111"},
        {"keyed.mrb", ". -"},
        {"notes.mrs", ". -"},
        {"other.dat", ". -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted.fileDialogs->setNextFileName(folder.file(c.name));
        win().mnuFileSaveAs->trigger();
        EXPECT_EQ(readAll(folder.file(c.name)), c.stored);
    }
    // Opening decodes .mrc and .mrb; a document opened and saved again does not grow.
    for (const char* name : {"MORSE.MRC", "keyed.mrb"}) {
        SCOPED_TRACE(name);
        win().IsChanged = false;
        scripted.fileDialogs->setNextFileName(folder.file(name));
        win().mnuFileOpen->trigger();
        EXPECT_EQ(win().txtBottom->toPlainText(), ". -\n");
        EXPECT_FALSE(win().IsChanged);
        EXPECT_TRUE(win().windowTitle().endsWith("[" + folder.file(name) + "]"));
    }
    auto openAndSave = [&] {
        win().IsChanged = false;
        scripted.fileDialogs->setNextFileName(folder.file("MORSE.MRC"));
        win().mnuFileOpen->trigger();
        win().mnuFileSave->trigger();
        return readAll(folder.file("MORSE.MRC"));
    };
    const QByteArray once = openAndSave();
    EXPECT_EQ(once, "1 111\r\n");
    EXPECT_EQ(openAndSave(), once);
}

TEST_F(FileCommandsTest, ExitAfterSaveStillAsksAndCancelKeepsTheWindow) {
    type("a");
    win().fiNa = folder.file("doc.txt");
    win().mnuFileSave->trigger();
    scripted.messages->setNextAnswer(MsgAnswer::Cancel);
    win().mnuFileExit->trigger();
    EXPECT_EQ(questions(), 1);
    EXPECT_TRUE(win().isVisible());
    EXPECT_EQ(win().txtTop->toPlainText(), "A");
    EXPECT_EQ(scripted.messages->shown.last().text, win().GetUiStr("SaveAsk", "frmMain"));
    EXPECT_EQ(scripted.messages->shown.last().icon, ui::MsgIcon::Warning);
}

TEST_F(FileCommandsTest, AnsweringNoEmptiesThePanesAndExitEnds) {
    type("a");
    scripted.messages->setNextAnswer(MsgAnswer::No);
    win().mnuFileExit->trigger();
    EXPECT_FALSE(win().isVisible());
    EXPECT_EQ(win().txtTop->toPlainText(), "");
}

TEST_F(FileCommandsTest, YesThenCancelledSaveDialogCountsAsCancel) {
    type("a");
    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    scripted.fileDialogs->setNextFileName(std::nullopt);
    win().mnuFileExit->trigger();
    EXPECT_TRUE(win().isVisible()) << "the program stays open";
    EXPECT_EQ(win().txtTop->toPlainText(), "A") << "and the text is kept";

    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    scripted.fileDialogs->setNextFileName(std::nullopt);
    win().mnuFileNew->trigger();
    EXPECT_EQ(win().txtTop->toPlainText(), "A");
}

TEST_F(FileCommandsTest, FailedSaveIsShownLeavesTheOldFileAndCountsAsCancel) {
    const QString path = folder.write("doc.txt", "old contents");
    type(QString(2000, 'a'));
    win().fiNa = path;
    {
        DiskFull full(100);
        scripted.messages->setNextAnswer(MsgAnswer::Yes);
        win().mnuFileExit->trigger();
    }
    EXPECT_EQ(readAll(path), "old contents");
    ASSERT_EQ(scripted.messages->shown.size(), 2);
    EXPECT_TRUE(scripted.messages->shown[1].text.startsWith(win().GetUiStr("Error", "StartupSteps") + " "));
    EXPECT_GT(scripted.messages->shown[1].text.size(), win().GetUiStr("Error", "StartupSteps").size() + 1);
    EXPECT_EQ(scripted.messages->shown[1].icon, ui::MsgIcon::Warning);
    EXPECT_TRUE(win().isVisible());
    EXPECT_EQ(win().txtTop->toPlainText().size(), 2000);

    // Into a folder that does not exist.
    scripted.fileDialogs->setNextFileName(folder.file("missing/doc.txt"));
    win().mnuFileSaveAs->trigger();
    EXPECT_EQ(scripted.messages->shown.size(), 3);
}

TEST_F(FileCommandsTest, UnreadableDocumentIsReportedAndNotOpened) {
    type("a");
    win().fiNa = folder.file("mine.txt");
    win().IsChanged = false;
    scripted.fileDialogs->setNextFileName("/proc/self/mem");  // reading it fails, also for root
    win().mnuFileOpen->trigger();
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_TRUE(scripted.messages->shown[0].text.startsWith(win().GetUiStr("Error", "StartupSteps") + " "));
    EXPECT_EQ(win().fiNa, folder.file("mine.txt"));
    EXPECT_EQ(win().txtTop->toPlainText(), "A");
}

TEST_F(FileCommandsTest, OpenDialogGetsItsTitleAndFilter) {
    scripted.fileDialogs->setNextFileName(std::nullopt);
    win().mnuFileOpen->trigger();
    ASSERT_EQ(scripted.fileDialogs->opened.size(), 1);
    EXPECT_EQ(scripted.fileDialogs->opened[0].title, win().GetUiStr("OpenTitle", "frmMain"));
    EXPECT_EQ(scripted.fileDialogs->opened[0].filter, win().GetUiStr("OpenMask", "frmMain"));
    EXPECT_TRUE(scripted.messages->shown.isEmpty());
}
