// The pass keeps each pane's text between passes and rewrites only what changed; what it reads
// and writes must be what reading the panes afresh and rewriting them whole would give.
#include "support/MainWindowFixture.h"

#include "platform/ui/PaneText.h"
#include "platform/ui/pane/TextPane.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <random>

TEST(PaneText, ChangedPartIsTheMiddleBetweenCommonEnds) {
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        QString before;
        for (int n = std::uniform_int_distribution<int>(0, 3000)(random); n > 0; --n) before += QChar(char16_t(u'a' + random() % 3));
        QString after = before;
        const qsizetype at = before.isEmpty() ? 0 : qsizetype(random() % before.size());
        const qsizetype removed = std::min<qsizetype>(random() % 5, before.size() - at);
        after.replace(at, removed, QString(int(random() % 4), u'b'));

        const pane::ChangedPart part = pane::changedPart(before, after);
        QString rebuilt = before;
        rebuilt.replace(part.start, part.removed, after.mid(part.insertedFrom, part.inserted));
        ASSERT_EQ(rebuilt, after) << "round " << round;
        ASSERT_LE(part.removed, removed) << "round " << round << ": the part is no larger than the change";
        ASSERT_EQ(before.left(part.start), after.left(part.start));
        ASSERT_EQ(before.right(before.size() - part.start - part.removed),
                  after.right(after.size() - part.insertedFrom - part.inserted));
    }
}

// Changes the pass cannot see coming: each is followed by a pass, which must convert the
// upper pane as it is now.
TEST_F(MainWindowTest, PassReadsThePanesAsTheyAreNowHoweverTheyChanged) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "aaqa");
    ASSERT_EQ(bottom()->toPlainText(), ".-.-<K>.-");

    // Same length, the document's signals blocked: no pass runs until the next one.
    panes().convertPanes();
    QTextDocument* document = top()->document();
    document->blockSignals(true);
    QTextCursor cursor(document);
    cursor.setPosition(2);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    cursor.insertText("A");
    document->blockSignals(false);
    panes().convertPanes();
    EXPECT_EQ(bottom()->toPlainText(), ".-.-.-.-");

    // New documents in the upper pane (the first replaces the pane's own, which goes away).
    for (const char* text : {"QA", "AQ"}) {
        auto* other = new QTextDocument(top());
        other->setDocumentLayout(new QPlainTextDocumentLayout(other));
        other->setPlainText(text);
        top()->setDocument(other);
        panes().convertPanes();
    }
    EXPECT_EQ(bottom()->toPlainText(), ".-<K>");

    // The lower pane's own text changed behind the pass: the prosign pass reads it afresh.
    panes().convertPanes();
    bottom()->document()->blockSignals(true);
    QTextCursor lower(bottom()->document());
    lower.movePosition(QTextCursor::End);
    lower.insertText("Q");
    bottom()->document()->blockSignals(false);
    EXPECT_EQ(bottom()->toPlainText(), ".-<K>Q");
    panes().convertPanes();
    EXPECT_EQ(bottom()->toPlainText(), ".-<K>");
}

// Characters that a pane gives back otherwise than they went in: a no-break space reads back
// as a space, the line and paragraph separators and the frame marks as a line end. The prosign
// pass reads the lower pane, so it must see them as they read back: its space becomes "_", and
// the odd character itself, were the pass to see it, "!".
TEST_F(MainWindowTest, ConvertedTextThatReadsBackOtherwiseIsReadBack) {
    struct Case {
        char16_t odd;
        const char* expected;
    };
    for (const Case c : {Case{0x00A0, "X_Y"}, Case{0x2028, "X\nY"}, Case{0x2029, "X\nY"}, Case{0xFDD0, "X\nY"},
                         Case{0xFDD1, "X\nY"}}) {
        SCOPED_TRACE(int(c.odd));
        folder.write("pros.dic", (QStringLiteral(" \r\n_\r\n") + QChar(c.odd) + QStringLiteral("\r\n!\r\n")).toUtf8());
        const QString converted = QStringLiteral("X") + QChar(c.odd) + QStringLiteral("Y");
        storeList({{writeDictionary("odd.dic", ("a\r\n" + converted + "\r\n").toUtf8()), "Odd"}});
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        typeInto(top(), "a");
        EXPECT_EQ(bottom()->toPlainText(), c.expected);
        typeInto(top(), "a");
        EXPECT_EQ(bottom()->toPlainText(), QString(c.expected) + c.expected);
        window.reset();
    }
}

TEST_F(MainWindowTest, TypingAtTheEndOfALongTextBringsTheOtherPanesEndIntoView) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QString text;
    for (int line = 0; line < 2000; ++line) text += "AAAA AAAA\n";
    top()->setFocus();
    top()->setPlainText(text);
    top()->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    QScrollBar* lower = bottom()->verticalScrollBar();
    ASSERT_GT(lower->maximum(), 1000);
    lower->setValue(lower->maximum() / 2);
    const int scrolled = lower->value();

    typeInto(top(), "a");
    QApplication::processEvents();
    EXPECT_EQ(top()->textCursor().position(), text.size() + 1);
    EXPECT_TRUE(top()->viewport()->rect().contains(top()->cursorRect())) << "the caret stays in view";
    EXPECT_GT(lower->value(), scrolled) << "the lower pane follows the caret to its new Morse";
    QTextCursor lowerEnd(bottom()->document());
    lowerEnd.movePosition(QTextCursor::End);
    EXPECT_TRUE(bottom()->viewport()->rect().contains(bottom()->cursorRect(lowerEnd)));
    EXPECT_TRUE(bottom()->toPlainText().endsWith("\n.-")) << "the end of the lower pane was rewritten";

    QTest::keySequence(top(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(top()->toPlainText(), text) << "one undo takes back the keystroke";
    EXPECT_TRUE(bottom()->toPlainText().endsWith(".-.-.-.- .-.-.-.-\n"));
}
