#include "MainWindowFixture.h"

#include "platform/settings/SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using ui::MsgIcon;

TEST_F(MainWindowTest, TypingInTheUpperPaneConvertsIntoTheLowerOne) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    typeInto(win().txtTop, "a");
    EXPECT_EQ(win().txtTop->toPlainText(), "A");
    EXPECT_EQ(win().txtBottom->toPlainText(), ".-");
    EXPECT_EQ(win().txtTop->textCursor().position(), 1);
    EXPECT_FALSE(win().txtTop->textCursor().hasSelection());
    EXPECT_TRUE(win().IsChanged);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_TRUE(win().optB->isVisible());
    EXPECT_FALSE(win().optA->isVisible());
}

TEST_F(MainWindowTest, TypingInTheLowerPaneConvertsBackAndRevertSwapsDirections) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    typeInto(win().txtBottom, ".-");
    EXPECT_EQ(win().txtTop->toPlainText(), "A");
    EXPECT_TRUE(win().optA->isVisible());
    EXPECT_FALSE(win().optB->isVisible());

    // Reverted, the lower pane converts in mode 1: its ".-" holds no "A" and passes unchanged.
    QTest::mouseClick(win().chkRevert, Qt::LeftButton);
    EXPECT_TRUE(win().chkRevert->isChecked());
    EXPECT_EQ(win().txtTop->toPlainText(), ".-");
    typeInto(win().txtBottom, "a");
    EXPECT_EQ(win().txtTop->toPlainText(), ".-.-");
}

TEST_F(MainWindowTest, PickingAnotherDictionaryConvertsAtOnceRefillDoesNot) {
    storeList({{folder.file("a.dic"), "Letter A"}, {writeDictionary("x.dic", "A\r\nX\r\n"), "Letter X"}});
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    EXPECT_EQ(win().cmbDic->currentText(), "Letter A");
    typeInto(win().txtTop, "a");
    ASSERT_EQ(win().txtBottom->toPlainText(), ".-");

    win().cmbDic->setFocus();
    QTest::keyClick(win().cmbDic, Qt::Key_Down);
    EXPECT_EQ(win().cmbDic->currentIndex(), 1);
    EXPECT_EQ(win().txtBottom->toPlainText(), "X");

    ASSERT_TRUE(win().RefillSelector());
    EXPECT_EQ(win().cmbDic->currentIndex(), 0);
    EXPECT_EQ(win().txtBottom->toPlainText(), "X") << "a refill converts nothing";
    EXPECT_EQ(win().ActiveBox, win().txtTop) << "the pane that last had the focus stays active";
}

TEST_F(MainWindowTest, MissingOrInvalidDictionaryWarnsOncePerChange) {
    struct Case {
        const char* file;
        const char* warning;
    };
    for (const Case& c : {Case{"gone.dic", "The dictionary file is not found."},
                          Case{"odd.dic", "The dictionary file is invalid"}}) {
        SCOPED_TRACE(c.file);
        folder.write("odd.dic", "A\r\n");
        storeList({{folder.file(c.file), "Broken"}});
        scripted.messages->shown.clear();
        ASSERT_EQ(start(), frmMain::StartOutcome::Show);
        typeInto(win().txtTop, "ab");
        ASSERT_EQ(scripted.messages->shown.size(), 2);
        EXPECT_EQ(scripted.messages->shown[0].text, c.warning);
        EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(scripted.messages->shown[0].title.isEmpty()) << "the program's own title";
        EXPECT_EQ(win().txtBottom->toPlainText(), "AB") << "the text passes unconverted";
        window.reset();
    }
}

TEST_F(MainWindowTest, ProsignPassRunsInModeOneWhicheverPaneIsActive) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    typeInto(win().txtTop, "aq");
    EXPECT_EQ(win().txtBottom->toPlainText(), ".-<K>");

    typeInto(win().txtBottom, "q");  // the main pass runs in mode 2 now
    EXPECT_EQ(win().txtTop->toPlainText(), "A<K><K>");
}

TEST_F(MainWindowTest, MissingProsignDictionaryIsReportedAtEveryChange) {
    QFile::remove(folder.file("pros.dic"));
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    typeInto(win().txtTop, "aa");
    const QString text = win().GetUiStr("CantFindProsDic", "frmMain");
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(messages(), QStringList({text, text}));
    EXPECT_EQ(win().txtBottom->toPlainText(), ".-.-");
}

TEST_F(MainWindowTest, ProsignMenuAndCheckBoxStayInStepWithOnePassEach) {
    storeList({});  // no dictionary: every pass reports it once, which counts the passes
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    win().txtTop->setFocus();
    QTest::keySequence(&win(), QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_FALSE(win().mnuProsigns->isChecked());
    EXPECT_FALSE(win().chkPros->isChecked());
    EXPECT_EQ(messages().size(), 1);

    QTest::mouseClick(win().chkPros, Qt::LeftButton);
    EXPECT_TRUE(win().mnuProsigns->isChecked());
    EXPECT_TRUE(win().chkPros->isChecked());
    EXPECT_EQ(messages(), QStringList(2, "The dictionary file is not found."));
}

TEST_F(MainWindowTest, UndoAfterTypingRestoresBothPanes) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    typeInto(win().txtTop, "a");
    ASSERT_EQ(win().txtBottom->toPlainText(), ".-");
    typeInto(win().txtTop, " ");
    typeInto(win().txtTop, "a");
    ASSERT_EQ(win().txtTop->toPlainText(), "A A");

    QTest::keySequence(win().txtTop, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(win().txtTop->toPlainText(), "") << "one undo takes back the typing, upper-casing included";
    EXPECT_EQ(win().txtBottom->toPlainText(), "");

    // Through the menu, with the focus elsewhere.
    typeInto(win().txtTop, "a");
    win().cmbDic->setFocus();
    win().mnuEditUndo->trigger();
    EXPECT_EQ(win().txtTop->toPlainText(), "");
    EXPECT_EQ(win().txtBottom->toPlainText(), "");
}

TEST_F(MainWindowTest, EveryChangeCollapsesTheSelectionAndKeepsTheCaretAtTheEnd) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    QString text;
    for (int i = 0; i < 40; ++i) {
        typeInto(win().txtTop, "a");
        QTest::keyClick(win().txtTop, Qt::Key_Return);
        text += "A\n";
        ASSERT_EQ(win().txtTop->textCursor().position(), text.size());
    }
    QTextCursor cursor = win().txtTop->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    win().txtTop->setTextCursor(cursor);
    win().IdTranslate();
    EXPECT_EQ(win().txtTop->textCursor().position(), 2);
    EXPECT_FALSE(win().txtTop->textCursor().hasSelection());
}

TEST_F(MainWindowTest, CaptionHasTheTitleAndTheName) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    const QString title = win().GetUiStr("Title", "frmMain");
    ASSERT_FALSE(title.isEmpty());
    win().SetCaption("");
    EXPECT_EQ(win().windowTitle(), title + " - []");
    win().SetCaption("/tmp/a.txt");
    EXPECT_EQ(win().windowTitle(), title + " - [/tmp/a.txt]");
}
