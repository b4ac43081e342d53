#include "find/FindReplaceDialog.h"
#include "find/MatchList.h"
#include "platform/ui/pane/TextPane.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

class FindDialogTest : public MainWindowTest {
protected:
    // Starts the program with `upper` typed into the upper pane and opens the dialog from the menu.
    FindReplaceDialog& openWith(const QString& upper) {
        start();
        if (!upper.isEmpty()) {
            top()->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            typeText(top(), upper);
        }
        action("mnuEditFind")->trigger();
        FindReplaceDialog* dialog = FindReplaceDialog::loaded(win());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    static void fill(QLineEdit* field, const QString& text) {
        field->clear();
        typeText(field, text);
    }
    // Real key events, also for the letters QTest::keyClicks has no key for.
    static void typeText(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) QTest::keyClick(widget, char(c.unicode()));
            else QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    QString selected(ui::TextPane* pane) const { return pane->textCursor().selectedText(); }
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

TEST_F(FindDialogTest, LiteralFieldsTakeUpperCaseAndARegularExpressionStaysAsTyped) {
    FindReplaceDialog& dialog = openWith({});
    typeText(dialog.txtReplace, QStringLiteral("ёж"));
    dialog.txtReplace->setCursorPosition(1);
    typeText(dialog.txtReplace, QStringLiteral("x"));
    EXPECT_EQ(dialog.txtReplace->text(), QStringLiteral("ЁXЖ"));
    EXPECT_EQ(dialog.txtReplace->cursorPosition(), 2);

    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    fill(dialog.txtFind, QStringLiteral("\\d\\w\\s\\b\\n\\t"));
    fill(dialog.txtReplace, QStringLiteral("$1x"));
    EXPECT_EQ(dialog.txtFind->text(), QStringLiteral("\\d\\w\\s\\b\\n\\t"));
    EXPECT_EQ(dialog.txtReplace->text(), QStringLiteral("$1x"));
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);  // nothing typed: the pattern stays
    EXPECT_EQ(dialog.txtFind->text(), QStringLiteral("\\d\\w\\s\\b\\n\\t"));
}

// Typed into the Find box with regular expressions on; each case lists "position:match" joined
// by "|", or is the one message.
TEST_F(FindDialogTest, RegularExpressionsFindWhatTheirEscapesMean) {
    FindReplaceDialog& dialog = openWith({});
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    struct Case {
        QString pattern;
        QString pane;
        QString listed;
    };
    const QString tooComplex = ui::textOrEmpty(win(), "TooComplex", "frmFindR");
    for (const Case& c : {
             Case{QStringLiteral("\\d+"), QStringLiteral("CQ 73 DE 5NN"), QStringLiteral("3:73|9:5")},
             Case{QStringLiteral("\\w+"), QStringLiteral("R5, 599!"), QStringLiteral("0:R5|4:599")},
             Case{QStringLiteral("\\s"), QStringLiteral("A B\tC"), QStringLiteral("1: |3:\t")},
             Case{QStringLiteral("\\bD\\w"), QStringLiteral("DE ADD DX"), QStringLiteral("0:DE|7:DX")},
             Case{QStringLiteral("\\n"), QStringLiteral("A\nB\n"), QStringLiteral("1:\n|3:\n")},
             Case{QStringLiteral("\\t"), QStringLiteral("TT\t"), QStringLiteral("2:\t")},
             Case{QStringLiteral("(A+)+B"), QString(40, u'A') + QStringLiteral("\nAB"), tooComplex},
         }) {
        SCOPED_TRACE(c.pattern.toStdString());
        scripted.messages->shown.clear();
        top()->setPlainText(c.pane);
        fill(dialog.txtFind, c.pattern);
        QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
        if (c.listed == tooComplex) {
            EXPECT_EQ(messages(), QStringList{tooComplex});
            EXPECT_EQ(lastBox().icon, ui::MsgIcon::Warning);
            continue;
        }
        EXPECT_TRUE(messages().isEmpty());
        ASSERT_NE(FindReplaceDialog::matchList(win()), nullptr);
        QString expected = QStringLiteral("Matches of the regular expression:\n");
        for (const QString& match : c.listed.split(u'|')) {
            const qsizetype colon = match.indexOf(u':');
            expected += QStringLiteral("Position %1, match: %2.\n").arg(match.left(colon), match.mid(colon + 1));
        }
        EXPECT_EQ(FindReplaceDialog::matchList(win())->txtFound->toPlainText(), expected);
    }
    EXPECT_FALSE(tooComplex.isEmpty());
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

TEST_F(FindDialogTest, UpperCaseFindTextFindsTheLowerCaseOfAnOpenedDocument) {
    FindReplaceDialog& dialog = openWith({});
    {
        // An opened document keeps its own case in the pane; what is typed is upper-cased.
        const QSignalBlocker quiet(top());
        top()->setPlainText(QStringLiteral("save our sos"));
    }
    fill(dialog.txtFind, QStringLiteral("sos"));
    ASSERT_EQ(dialog.txtFind->text(), QStringLiteral("SOS"));
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(selected(top()), QStringLiteral("sos"));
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

TEST_F(FindDialogTest, MoreMatchesThanTheListCanCountShowTheFirstOnesAndNameTheLimit) {
    FindReplaceDialog& dialog = openWith({});
    top()->setPlainText(QString(40000, u'E'));
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    fill(dialog.txtFind, QStringLiteral("E"));
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("More than 32767 matches were found. The list shows the first "
                                                     "32767; narrow the pattern to see the others.")});
    EXPECT_EQ(lastBox().icon, ui::MsgIcon::Warning);
    MatchList* list = FindReplaceDialog::matchList(win());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Search results (matches found: 32767)"));
    EXPECT_EQ(list->txtFound->blockCount(), 1 + 32767 + 1);  // the title, every line, the end
    EXPECT_EQ(list->txtFound->document()->findBlockByNumber(32767).text(), QStringLiteral("Position 32766, match: E."));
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

TEST_F(FindDialogTest, AnEmptyFindFieldIsRefusedAndChangesNothing) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("CQ"));
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    fill(dialog.txtReplace, QStringLiteral("X"));
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Type the text to find."),
                                       QStringLiteral("Type the text to find. An empty replacement deletes what is found.")}));
    EXPECT_EQ(lastBox().icon, ui::MsgIcon::Warning);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("CQ"));
}

// An empty replacement deletes the matches, literal or by pattern, in one undoable step.
TEST_F(FindDialogTest, AnEmptyReplacementDeletesTheMatches) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("CQ CQ DE R5"));
    fill(dialog.txtFind, QStringLiteral("CQ "));
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("DE R5"));
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    fill(dialog.txtFind, QStringLiteral("\\d|\\s"));
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("DER"));
    EXPECT_TRUE(messages().isEmpty());
    top()->undo();
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("DE R5"));
}

// The same steps for a literal text and for a regular expression.
TEST_F(FindDialogTest, FindNextAndPreviousStepThroughTheTextAndSayWhenTheyGoRoundItsEnd) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("CQ DE CQ CQ"));
    const QString wrapEnd = QStringLiteral("The search reached the end of the text and went on from the beginning.");
    const QString wrapStart = QStringLiteral("The search reached the beginning of the text and went on from the end.");
    struct Step {
        QPushButton* button;
        int position;
        QString message;
    };
    for (const bool regularExpression : {false, true}) {
        SCOPED_TRACE(regularExpression ? "regular expression" : "literal");
        dialog.chkRE->setChecked(regularExpression);
        fill(dialog.txtFind, regularExpression ? QStringLiteral("C[Q]") : QStringLiteral("CQ"));
        top()->moveCursor(QTextCursor::Start);
        for (const Step& step : {Step{dialog.cmdFindNext, 0, {}}, Step{dialog.cmdFindNext, 6, {}},
                                 Step{dialog.cmdFindNext, 9, {}}, Step{dialog.cmdFindNext, 0, wrapEnd},
                                 Step{dialog.cmdFindPrev, 9, wrapStart}, Step{dialog.cmdFindPrev, 6, {}}}) {
            scripted.messages->shown.clear();
            QTest::mouseClick(step.button, Qt::LeftButton);
            EXPECT_EQ(top()->textCursor().selectionStart(), step.position);
            EXPECT_EQ(selected(top()), QStringLiteral("CQ"));
            EXPECT_EQ(messages(), step.message.isEmpty() ? QStringList() : QStringList{step.message});
        }
    }
    // F3 and Shift+F3 are the same commands; the first Find still finds the first occurrence.
    dialog.chkRE->setChecked(false);
    fill(dialog.txtFind, QStringLiteral("CQ"));
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_F3);
    EXPECT_EQ(top()->textCursor().selectionStart(), 9);
    QTest::keyClick(&dialog, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(top()->textCursor().selectionStart(), 6);
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    EXPECT_EQ(top()->textCursor().selectionStart(), 0);

    scripted.messages->shown.clear();
    fill(dialog.txtFind, QStringLiteral("QRZ"));
    QTest::mouseClick(dialog.cmdFindNext, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nothing was found.")});
}

TEST_F(FindDialogTest, ADoubleClickInTheMatchListSelectsThatMatchInThePane) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("A1 B22 C333"));
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    fill(dialog.txtFind, QStringLiteral("[0-9]+"));
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    MatchList* list = FindReplaceDialog::matchList(win());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    auto lineCentre = [list](int line) {
        const QTextBlock block = list->txtFound->document()->findBlockByNumber(line);
        QTextCursor at(block);
        return list->txtFound->cursorRect(at).center() + QPoint(4, 0);
    };
    QTest::mouseDClick(list->txtFound->viewport(), Qt::LeftButton, {}, lineCentre(2));
    EXPECT_EQ(selected(top()), QStringLiteral("22"));
    EXPECT_EQ(top()->textCursor().selectionStart(), 4);
    QTest::mouseDClick(list->txtFound->viewport(), Qt::LeftButton, {}, lineCentre(0));  // the title line
    EXPECT_EQ(selected(top()), QStringLiteral("22"));
    EXPECT_TRUE(messages().isEmpty());

    top()->moveCursor(QTextCursor::Start);
    typeInto(top(), QStringLiteral("Y"));  // the matches are no longer where they were found
    QTest::mouseDClick(list->txtFound->viewport(), Qt::LeftButton, {}, lineCentre(3));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The text has changed since this search. Search again.")});

    // Matches that span lines take as many lines of the list; every line leads to its own match.
    scripted.messages->shown.clear();
    top()->setPlainText(QStringLiteral("X1\nAB\nX2\n\nX3 X4"));
    fill(dialog.txtFind, QStringLiteral("X\\d\\n*"));
    QTest::mouseClick(dialog.cmdFind, Qt::LeftButton);
    ASSERT_EQ(list->txtFound->toPlainText(), QStringLiteral("Matches of the regular expression:\n"
                                                            "Position 0, match: X1\n.\n"
                                                            "Position 6, match: X2\n\n.\n"
                                                            "Position 10, match: X3.\n"
                                                            "Position 13, match: X4.\n"));
    struct Pick {
        int line;
        int position;  // -1: nothing is selected anew
    };
    for (const Pick& pick : {Pick{1, 0}, Pick{2, 0}, Pick{3, 6}, Pick{5, 6}, Pick{6, 10}, Pick{7, 13}, Pick{8, -1}}) {
        SCOPED_TRACE(pick.line);
        top()->moveCursor(QTextCursor::End);
        QTest::mouseDClick(list->txtFound->viewport(), Qt::LeftButton, {}, lineCentre(pick.line));
        if (pick.position < 0) {
            EXPECT_FALSE(top()->textCursor().hasSelection());
        } else {
            EXPECT_EQ(top()->textCursor().selectionStart(), pick.position);
        }
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FindDialogTest, ReplaceSaysWhenItCannotUseThePatternOrFindsNothing) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("CQ"));
    fill(dialog.txtFind, QStringLiteral("QRZ"));
    fill(dialog.txtReplace, QStringLiteral("X"));
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    QTest::mouseClick(dialog.chkRE, Qt::LeftButton);
    fill(dialog.txtFind, QStringLiteral("\\л\\б"));
    QTest::mouseClick(dialog.cmdReplace, Qt::LeftButton);
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Nothing was found."), ui::textOrEmpty(win(), "ReplNoLetters", "frmFindR")}));
    EXPECT_EQ(lastBox().icon, ui::MsgIcon::Warning);
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("CQ"));
}

TEST_F(FindDialogTest, EnterPressesTheFocusedButtonAndElsewhereFinds) {
    FindReplaceDialog& dialog = openWith(QStringLiteral("CQ"));
    pressEnterOn(dialog.cmdReplace);  // with empty fields Replace refuses in its own words
    pressEnterOn(dialog.chkRE);       // not a button: the default button, Find
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Type the text to find. An empty replacement deletes what is found."),
                                       QStringLiteral("Type the text to find.")}));
    QPointer<FindReplaceDialog> closing(&dialog);
    pressEnterOn(dialog.cmdCancel);
    QTRY_VERIFY(closing.isNull());
    EXPECT_EQ(messages().size(), 2);
}

}  // namespace
