/*
 * Drives the Find and Replace dialog of the real main window with key and mouse events and checks
 * what it selects or changes in the upper pane, which message boxes it shows and what its match
 * list holds. Each test gets the dialog from openWith(), which starts the program, types the text
 * and uses the menu; fill() then types the search and replace texts. The dialog and the match list
 * are looked up by main window, so a test can also see that one was not made or has gone. Typed
 * text is upper-cased, so expected texts are in capitals even where lower case is typed.
 */
#include "find/FindReplaceDialog.h"
#include "find/MatchList.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTextCursor>

namespace {

class FindDialogTest : public MainWindowTest {
protected:
    // Starts the program with `upper` typed into the upper pane and opens the dialog from the menu.
    FindReplaceDialog& openWith(const QString& upper) {
        // An empty upper leaves the pane untouched. Otherwise the text is typed, not set, so it
        // passes through the conversion like a user's, and the caret ends up behind it.
        start();
        if (!upper.isEmpty()) {
            top()->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            typeText(top(), upper);
        }
        action("mnuEditFind")->trigger();
        FindReplaceDialog* dialog = FindReplaceDialog::loaded(win());
        // An EXPECT and not an ASSERT, because a failed ASSERT returns without a value, which a
        // function that returns a reference does not allow.
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Empties the field first, as typing inserts at the caret, and then types, so that the field's
    // own upper-casing takes part.
    static void fill(QLineEdit* field, const QString& text) {
        field->clear();
        typeText(field, text);
    }
    // Real key events, also for the letters QTest::keyClicks has no key for.
    static void typeText(QWidget* widget, const QString& text) {
        // keyClick() with a character handles ASCII only. Others, such as "ё" (U+0451), are sent
        // as an unknown key that carries the character as its text.
        for (const QChar c : text) {
            if (c.unicode() < 0x80) QTest::keyClick(widget, char(c.unicode()));
            else QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    QString selected(QPlainTextEdit* pane) const { return pane->textCursor().selectedText(); }
    // With no box shown the index is -1, and value() then gives an empty request instead of
    // reading outside the list.
    ui::MessageRequest lastBox() const { return scripted.messages->shown.value(scripted.messages->shown.size() - 1); }
};

TEST_F(FindDialogTest, OpensModelessWithoutOwnerAndComesBackAsItWasUntilClosed) {
    FindReplaceDialog& dialog = openWith({});
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Find and Replace"));
    EXPECT_EQ(dialog.chkRE->text(), QStringLiteral("Use &regular expressions (RegExp)"));
    fill(dialog.txtFind, QStringLiteral("CQ"));
    // A second use of the menu must bring back the same dialog with its text, not a new one.
    action("mnuEditFind")->trigger();
    EXPECT_EQ(FindReplaceDialog::loaded(win()), &dialog);
    EXPECT_EQ(dialog.txtFind->text(), QStringLiteral("CQ"));

    // The dialog is deleted some time after Escape, so the test waits until the QPointer is null.
    // From then on the reference dialog must not be used, and the new dialog is reached through
    // loaded().
    QPointer<FindReplaceDialog> closing(&dialog);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTRY_VERIFY(closing.isNull());
    action("mnuEditFind")->trigger();
    ASSERT_NE(FindReplaceDialog::loaded(win()), nullptr);
    EXPECT_TRUE(FindReplaceDialog::loaded(win())->txtFind->text().isEmpty());
    EXPECT_FALSE(FindReplaceDialog::loaded(win())->chkRE->isChecked());

    win().close();  // it goes with the main window
    QTRY_COMPARE(FindReplaceDialog::loaded(win()), nullptr);
}

TEST_F(FindDialogTest, FieldsTakeUpperCaseAsTypedAndKeepTheCaret) {
    FindReplaceDialog& dialog = openWith({});
    // The upper-casing also reaches escapes: "\d" arrives as "\D", which in a regular expression
    // means the opposite. That is why the patterns below write digits as [0-9].
    typeText(dialog.txtFind, QStringLiteral("\\d"));
    EXPECT_EQ(dialog.txtFind->text(), QStringLiteral("\\D"));
    typeText(dialog.txtReplace, QStringLiteral("ёж"));
    // The caret is put between the two letters, and the "x" must leave it at 2, right behind the
    // new letter. Setting the whole text anew would send it to the end, at 3.
    dialog.txtReplace->setCursorPosition(1);
    typeText(dialog.txtReplace, QStringLiteral("x"));
    EXPECT_EQ(dialog.txtReplace->text(), QStringLiteral("ЁXЖ"));
    EXPECT_EQ(dialog.txtReplace->cursorPosition(), 2);
}

TEST_F(FindDialogTest, EveryFindSelectsTheSameFirstOccurrence) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("CQ DE CQ"));
    fill(dialog.txtFind, QStringLiteral("CQ"));
    // The second "CQ" starts at 6. A search that went on from the selection would reach it on the
    // second click, but each click must select the one at 0.
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
        EXPECT_EQ(top()->textCursor().selectionStart(), 0);
        EXPECT_EQ(selected(top()), QStringLiteral("CQ"));
    }
    QTest::keyClick(dialog.txtFind, Qt::Key_Return);  // Enter is Find
    EXPECT_EQ(selected(top()), QStringLiteral("CQ"));
    EXPECT_TRUE(scripted.messages->shown.isEmpty());
}

TEST_F(FindDialogTest, LiteralFindComparesExactlyAndFoldsYoOnlyWithChkE) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("ЁЛКА"));
    struct Case {
        QString sought;
        bool fold;
        bool found;
    };
    // The first two cases differ only in chkE, so the option alone decides whether Е finds Ё. The
    // third shows that the exact letter needs no option.
    for (const Case& c : {Case{QStringLiteral("ЕЛКА"), true, true}, Case{QStringLiteral("ЕЛКА"), false, false},
                          Case{QStringLiteral("ЁЛКА"), false, true}}) {
        scripted.messages->shown.clear();
        // Drops the selection of the case before; without this, a search that finds nothing could
        // seem to have selected the word.
        top()->moveCursor(QTextCursor::End);
        fill(dialog.txtFind, c.sought);
        dialog.chkE->setChecked(c.fold);
        QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
        EXPECT_EQ(selected(top()), c.found ? QStringLiteral("ЁЛКА") : QString()) << c.sought.toStdString();
        EXPECT_EQ(messages(), c.found ? QStringList() : QStringList{QStringLiteral("Nothing was found.")});
    }
    // and the other way round: the find text ЁЛКА finds ЕЛКА
    top()->setPlainText(QStringLiteral("ЕЛКА"));
    fill(dialog.txtFind, QStringLiteral("ЁЛКА"));
    dialog.chkE->setChecked(true);
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    EXPECT_EQ(selected(top()), QStringLiteral("ЕЛКА"));
}

TEST_F(FindDialogTest, UpperCaseFindTextDoesNotFindLowerCaseLetters) {
    FindReplaceDialog& dialog = openWith({});
    {
        // The conversion pass upper-cases what is typed; this pane holds lower case as loaded.
        const QSignalBlocker quiet(top());
        top()->setPlainText(QStringLiteral("sos"));
    }
    fill(dialog.txtFind, QStringLiteral("sos"));
    // Makes sure the field really holds capitals, since otherwise the search would not be
    // comparing "SOS" with "sos".
    ASSERT_EQ(dialog.txtFind->text(), QStringLiteral("SOS"));
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nothing was found.")});
    EXPECT_EQ(lastBox().icon, ui::MsgIcon::Information);
    EXPECT_TRUE(selected(top()).isEmpty());
}

TEST_F(FindDialogTest, RegularExpressionFindListsEveryMatchWithItsPosition) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("A1 B22 C333"));
    // chkE is ticked before regular expressions are switched on, to show that this only disables
    // the box. The tick is still there when it is enabled again further down.
    dialog.chkE->setChecked(true);
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    EXPECT_FALSE(dialog.chkE->isEnabled());
    EXPECT_TRUE(dialog.chkE->isChecked());
    fill(dialog.txtFind, QStringLiteral("[0-9]+"));
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);

    MatchList* list = FindReplaceDialog::matchList(win());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Search results (matches found: 3)"));
    // Positions count from 0: in "A1 B22 C333" the "1" is at 1, "22" at 4 and "333" at 8.
    EXPECT_EQ(list->txtFound->toPlainText(), QStringLiteral("Matches of the regular expression:\n"
                                                            "Position 1, match: 1.\n"
                                                            "Position 4, match: 22.\n"
                                                            "Position 8, match: 333.\n"));
    EXPECT_TRUE(list->txtFound->isReadOnly());
    list->resize(list->width() + 120, list->height() + 80);
    // Lets the resize be handled before the geometry is read; the text field must fill the list
    // window at its new size.
    QApplication::processEvents();
    EXPECT_EQ(list->txtFound->geometry(), list->rect());

    // No match: the list holds the one text, the caption the count 0; the list stays after
    // the dialog is closed.
    fill(dialog.txtFind, QStringLiteral("^\\л\\б{2}"));
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    EXPECT_EQ(list->txtFound->toPlainText(), QStringLiteral("Nothing was found."));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Search results (matches found: 0)"));
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    EXPECT_TRUE(dialog.chkE->isEnabled());
    EXPECT_TRUE(dialog.chkE->isChecked());
    dialog.close();
    QApplication::processEvents();
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FindDialogTest, RefusedPatternShowsInvalReAndLeavesTheListAlone) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("CQ"));
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    // The bracket is never closed. Find and Replace each have to refuse the pattern with a message
    // of their own, and Find must do so before a match list is made.
    fill(dialog.txtFind, QStringLiteral("(CQ"));
    fill(dialog.txtReplace, QStringLiteral("X"));
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    const QString invalid = QStringLiteral("The regular expression is not valid. Please check the pattern.");
    EXPECT_EQ(messages(), (QStringList{invalid, invalid}));
    EXPECT_EQ(lastBox().icon, ui::MsgIcon::Warning);
    EXPECT_EQ(FindReplaceDialog::matchList(win()), nullptr);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("CQ"));
}

TEST_F(FindDialogTest, TheMatchCountStopsWithAnOverflowAtThe32768thMatch) {
    FindReplaceDialog& dialog = openWith({});
    // Set in one go, as typing 32,768 letters would take long. Every "E" is a match, and the count
    // can go no further than 32767, the largest signed 16-bit number.
    top()->setPlainText(QString(32768, u'E'));
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    fill(dialog.txtFind, QStringLiteral("E"));
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Internal error:\r\nOverflow(6)")});
    EXPECT_EQ(lastBox().title, QStringLiteral("Ошибка"));
    ASSERT_NE(FindReplaceDialog::matchList(win()), nullptr);
    // The list is filled before it is shown: the overflow comes after the last line was added, so
    // the window exists with its text but stays hidden.
    EXPECT_FALSE(FindReplaceDialog::matchList(win())->isVisible());
    EXPECT_EQ(FindReplaceDialog::matchList(win())->txtFound->blockCount(), 1 + 32768 + 1);  // the title, every line, the end
}

TEST_F(FindDialogTest, ReplaceRunsItsPatternOnceWithBackReferences) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("A"));
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    fill(dialog.txtFind, QStringLiteral("A"));
    // The replacement contains the text sought, so a second run over the result would give "ABB";
    // a single run gives "AB".
    fill(dialog.txtReplace, QStringLiteral("AB"));
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("AB"));
    EXPECT_TRUE(win().isDocumentChanged());

    fill(dialog.txtFind, QStringLiteral("(A)(B)"));
    // The first group holds "A" and the second "B", so "$2-$1" gives "B-A".
    fill(dialog.txtReplace, QStringLiteral("$2-$1"));
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("B-A"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FindDialogTest, LiteralReplaceReplacesEveryOccurrenceAndHonoursChkE) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("ЁЖ ЕЖ Ж.Ж"));
    fill(dialog.txtFind, QStringLiteral("ЕЖ"));
    fill(dialog.txtReplace, QStringLiteral("X"));
    // Each step works on the result of the one before. Without chkE, "ЕЖ" leaves "ЁЖ" alone; the
    // next step replaces that one too. As a regular expression the full stop sought last would
    // match any character, and not only the one between the two Ж.
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("ЁЖ X Ж.Ж"));
    dialog.chkE->setChecked(true);
    fill(dialog.txtFind, QStringLiteral("ЁЖ"));
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("X X Ж.Ж"));
    fill(dialog.txtFind, QStringLiteral("."));  // literal: the full stop only
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("X X ЖXЖ"));
}

TEST_F(FindDialogTest, EmptyFieldsAreRefusedAndChangeNothing) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("CQ"));
    // Find is refused without a search text. Replace has its search text by then but no
    // replacement, so an empty replacement is refused too and cannot be used to delete text.
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    fill(dialog.txtFind, QStringLiteral("CQ"));
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Type the text to find."),
                                       QStringLiteral("Type both the text to find and the text to replace it with.")}));
    EXPECT_EQ(lastBox().icon, ui::MsgIcon::Warning);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("CQ"));
}

}  // namespace
