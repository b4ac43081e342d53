#include "platform/ui/pane/TextPane.h"
#include "PlacesAfterSpaces.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

using pane_test::placesAfterSpaces;

class TextPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        pane.setWrapPlaces(placesAfterSpaces);
        pane.resize(300, 200);
        pane.show();
        pane.activateWindow();
        pane.setFocus();
        QApplication::processEvents();
    }

    QString selected() const { return pane.textCursor().selectedText(); }
    qsizetype caret() const { return pane.textCursor().position(); }
    void type(const QString& keys) { QTest::keyClicks(&pane, keys); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&pane, key, modifiers); }
    void placeCaret(int position) {
        QTextCursor cursor(pane.document());
        cursor.setPosition(position);
        pane.setTextCursor(cursor);
    }

    // Every shown line of every block of the pane starts at a place of its block.
    void expectLinesStartAtPlaces() {
        for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
            const std::vector<ui::WrapPlace> places = placesAfterSpaces(block.text());
            const std::vector<qsizetype> starts = pane.lineStartsOf(block.blockNumber());
            for (std::size_t i = 1; i < starts.size(); ++i) {
                EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](auto p) { return p.position == starts[i]; }))
                    << "line " << i << " of block " << block.blockNumber() << " starts at " << starts[i];
            }
        }
    }

    ui::TextPane pane;
};

}  // namespace

TEST_F(TextPaneTest, TypingEditingKeysAndUndoChangeTheDocument) {
    type(QStringLiteral("HELLO WORLD"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    press(Qt::Key_End);
    press(Qt::Key_Return);
    type(QStringLiteral("AB"));
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("ELLO WORL\nAB"));
    EXPECT_EQ(caret(), 12);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(pane.toPlainText(), QStringLiteral("ELLO WORL\nAB"));
    while (pane.document()->isUndoAvailable()) press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane.toPlainText(), QString());
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(pane.toPlainText().isEmpty()) << "redone";
    pane.setReadOnly(true);
    const QString before = pane.toPlainText();
    type(QStringLiteral("XY"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(pane.toPlainText(), before) << "a read-only pane takes no keys";
}

// The arrows, Home and End, words and pages, with and without Shift, over wrapped lines.
TEST_F(TextPaneTest, TheKeysMoveAndSelectByCharactersWordsAndShownLines) {
    pane.setPlainText(QStringLiteral("ab cd  ef gh  ij kl  mn op  qr st  uv wx  yz ab cd  ef gh  ij kl  mn op  qr st  uv "
                                     "wx  yz\nsecond line"));
    const std::vector<qsizetype> starts = pane.lineStartsOf(0);
    ASSERT_GE(starts.size(), 2u) << "the first block wraps in a narrow pane";
    pane.resize(120, 200);
    QApplication::processEvents();
    const std::vector<qsizetype> narrow = pane.lineStartsOf(0);
    ASSERT_GE(narrow.size(), 3u);
    expectLinesStartAtPlaces();

    placeCaret(0);
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selected(), QStringLiteral("ab"));
    press(Qt::Key_Right);
    EXPECT_EQ(caret(), 2) << "an arrow ends a selection at its side";
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(caret(), 3) << "the start of the next word";
    press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selected(), QStringLiteral("cd  "));
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(caret(), 3);

    press(Qt::Key_End);
    EXPECT_EQ(caret(), narrow[1] - 1) << "the end of the shown line, not of the paragraph";
    press(Qt::Key_Home);
    EXPECT_EQ(caret(), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(caret(), narrow[1]) << "the same column of the next shown line";
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(pane.textCursor().anchor(), narrow[1]);
    EXPECT_EQ(caret(), narrow[2]);
    press(Qt::Key_Up);
    EXPECT_EQ(caret(), narrow[1]);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(caret(), pane.document()->characterCount() - 1);
    press(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selected().size(), pane.document()->characterCount() - 1);
    press(Qt::Key_PageDown);
    EXPECT_GT(caret(), 0);
    press(Qt::Key_PageUp);
    EXPECT_EQ(caret(), 0);
}

// Edits in a paragraph of a hundred thousand characters wrap it again as a whole paragraph
// would wrap, at its places.
TEST_F(TextPaneTest, EditsInALongParagraphKeepItsLinesAtThePlaces) {
    QString text;
    for (int i = 0; i < 10000; ++i) text += QStringLiteral("ab cd  ef ");
    pane.setPlainText(text);
    placeCaret(int(text.size()));
    type(QStringLiteral(" XYZ  QQ"));
    placeCaret(int(text.size() / 2));
    type(QStringLiteral("LONGWORDWITHOUTPLACES "));
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    placeCaret(3);
    press(Qt::Key_Delete);
    expectLinesStartAtPlaces();
    const std::vector<qsizetype> edited = pane.lineStartsOf(0);
    const std::vector<qsizetype> editedSecond = pane.lineStartsOf(1);
    ui::TextPane fresh;
    fresh.setWrapPlaces(placesAfterSpaces);
    fresh.resize(pane.size());
    fresh.show();
    QApplication::processEvents();
    fresh.setPlainText(pane.toPlainText());
    EXPECT_EQ(edited, fresh.lineStartsOf(0));
    EXPECT_EQ(editedSecond, fresh.lineStartsOf(1));
    // the caret's line comes into view
    placeCaret(int(text.size() / 4));
    const QRect at = pane.cursorRect();
    EXPECT_TRUE(pane.viewport()->rect().contains(at.center()));
    EXPECT_EQ(pane.cursorForPosition(at.center()).position(), text.size() / 4);
}

TEST_F(TextPaneTest, ClipboardMouseAndInputMethodsEdit) {
    pane.setPlainText(QStringLiteral("one two three"));
    placeCaret(4);
    press(Qt::Key_End, Qt::ShiftModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("two three"));
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("one "));
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("one two threetwo three"));

    QTextCursor word(pane.document());
    word.setPosition(4);
    const QPoint inWord = pane.cursorRect(word).center() + QPoint(3, 0);
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, inWord);
    EXPECT_EQ(selected(), QStringLiteral("two"));
    QTextCursor far(pane.document());
    far.setPosition(14);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, pane.cursorRect(far).center());
    EXPECT_EQ(caret(), 14);
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, inWord);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, inWord);
    EXPECT_EQ(selected(), QStringLiteral("one two threetwo three")) << "a third click selects the line";
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, pane.cursorRect(far).center());
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, pane.cursorRect(word).center());
    EXPECT_EQ(caret(), 4);
    EXPECT_FALSE(pane.textCursor().hasSelection());

    QInputMethodEvent composing(QStringLiteral("ü"), {});
    QApplication::sendEvent(&pane, &composing);
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("one two threetwo three")) << "composing is not yet text";
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("ü"));
    QApplication::sendEvent(&pane, &committed);
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("one ütwo threetwo three"));
    EXPECT_EQ(pane.inputMethodQuery(Qt::ImSurroundingText).toString(), pane.toPlainText());
    EXPECT_EQ(pane.inputMethodQuery(Qt::ImCursorPosition).toInt(), 5);

    std::unique_ptr<QMenu> menu(pane.createStandardContextMenu({}));
    QStringList names;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) names << action->objectName();
    }
    EXPECT_EQ(names, QStringList({"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste", "edit-delete",
                                  "select-all"}));
}

TEST_F(TextPaneTest, AScreenReaderReadsTheNameTextCaretAndSelection) {
    pane.setAccessibleName(QStringLiteral("Text"));
    pane.setPlainText(QStringLiteral("abc def\nghi"));
    QTextCursor cursor(pane.document());
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    pane.setTextCursor(cursor);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&pane);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Text"));
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 11);
    EXPECT_EQ(text->text(0, 11), QStringLiteral("abc def\nghi"));
    EXPECT_EQ(text->cursorPosition(), 7);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(4, 7));
    text->setSelection(0, 0, 3);
    EXPECT_EQ(selected(), QStringLiteral("abc"));
    face->editableTextInterface()->replaceText(0, 3, QStringLiteral("xyz"));
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("xyz def\nghi"));
}

// Without wrapping a long line is scrolled to, across its width.
TEST_F(TextPaneTest, WithoutWrappingTheLineScrollsAcrossToTheCaret) {
    pane.setLineWrapMode(ui::TextPane::NoWrap);
    const QString line = QString(2000, u'x');
    pane.setPlainText(line + QStringLiteral("\nshort"));
    EXPECT_EQ(pane.lineStartsOf(0), std::vector<qsizetype>{0}) << "one shown line";
    QScrollBar* across = pane.horizontalScrollBar();
    const qreal width = QFontMetricsF(pane.font()).horizontalAdvance(line);
    EXPECT_NEAR(across->maximum() + pane.viewport()->width(), width, width / 50);
    EXPECT_EQ(across->value(), 0);
    placeCaret(1500);
    EXPECT_TRUE(pane.viewport()->rect().contains(pane.cursorRect().center()));
    press(Qt::Key_End);
    EXPECT_TRUE(pane.viewport()->rect().contains(pane.cursorRect().center()));
    EXPECT_EQ(pane.cursorForPosition(pane.cursorRect().center()).position(), 2000);
    press(Qt::Key_Home);
    EXPECT_EQ(across->value(), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(pane.textCursor().block().blockNumber(), 1);
}

// Plain text dropped on the pane goes in where it is dropped; a read-only pane takes none.
TEST_F(TextPaneTest, DroppedTextGoesInWhereItIsDropped) {
    pane.setPlainText(QStringLiteral("one three"));
    QTextCursor at(pane.document());
    at.setPosition(4);
    const QPoint there = pane.cursorRect(at).center();
    auto drop = [&] {
        QMimeData mime;
        mime.setText(QStringLiteral("two "));
        QDragEnterEvent enter(there, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane.viewport(), &enter);
        QDropEvent dropped(there, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane.viewport(), &dropped);
    };
    drop();
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("one two three"));
    EXPECT_EQ(selected(), QStringLiteral("two ")) << "what was dropped is selected";
    pane.setReadOnly(true);
    drop();
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("one two three"));
}

// A pane not yet shown, or squeezed narrower than a few characters, does not cut a long text
// into a line per character (millions of lines for a long document).
TEST_F(TextPaneTest, ANarrowOrHiddenPaneKeepsItsLinesSeveralCharactersLong) {
    const QString text = QString(100000, u'x');
    ui::TextPane hidden;
    hidden.setPlainText(text);
    EXPECT_LT(hidden.lineStartsOf(0).size(), text.size() / 40);
    pane.resize(20, 200);
    QApplication::processEvents();
    pane.setPlainText(text);
    EXPECT_LT(pane.lineStartsOf(0).size(), text.size() / 4);
    EXPECT_GT(pane.horizontalScrollBar()->maximum(), 0) << "the lines wider than the pane can be scrolled to";
}
