// The pass keeps each pane's text between passes and rewrites only what changed; what it reads
// and writes must be what reading the panes afresh and rewriting them whole would give.
#include "MainWindowFixture.h"

#include "mainwin/PaneText.h"

#include <QApplication>
#include <QPlainTextEdit>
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
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    typeInto(win().txtTop, "aaqa");
    ASSERT_EQ(win().txtBottom->toPlainText(), ".-.-<K>.-");

    // Same length, the document's signals blocked: no pass runs until the next one.
    win().IdTranslate();
    QTextDocument* document = win().txtTop->document();
    document->blockSignals(true);
    QTextCursor cursor(document);
    cursor.setPosition(2);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    cursor.insertText("A");
    document->blockSignals(false);
    win().IdTranslate();
    EXPECT_EQ(win().txtBottom->toPlainText(), ".-.-.-.-");

    // New documents in the upper pane (the first replaces the pane's own, which goes away).
    for (const char* text : {"QA", "AQ"}) {
        auto* other = new QTextDocument(win().txtTop);
        other->setDocumentLayout(new QPlainTextDocumentLayout(other));
        other->setPlainText(text);
        win().txtTop->setDocument(other);
        win().IdTranslate();
    }
    EXPECT_EQ(win().txtBottom->toPlainText(), ".-<K>");

    // The lower pane's own text changed behind the pass: the prosign pass reads it afresh.
    win().IdTranslate();
    win().txtBottom->document()->blockSignals(true);
    QTextCursor lower(win().txtBottom->document());
    lower.movePosition(QTextCursor::End);
    lower.insertText("Q");
    win().txtBottom->document()->blockSignals(false);
    EXPECT_EQ(win().txtBottom->toPlainText(), ".-<K>Q");
    win().IdTranslate();
    EXPECT_EQ(win().txtBottom->toPlainText(), ".-<K>");
}

// Characters that a pane gives back otherwise than they went in: a no-break space reads back
// as a space, the line and paragraph separators and the frame marks as a line end. The prosign
// pass reads the lower pane, so it must see them as they read back.
TEST_F(MainWindowTest, ConvertedTextThatReadsBackOtherwiseIsReadBack) {
    struct Case {
        char16_t odd;
        const char* expected;
    };
    for (const Case c : {Case{0x00A0, "X_Y"}, Case{0x2028, "X|Y"}, Case{0x2029, "X|Y"}, Case{0xFDD0, "X|Y"},
                         Case{0xFDD1, "X|Y"}}) {
        SCOPED_TRACE(int(c.odd));
        folder.write("pros.dic", QByteArray(" \r\n_\r\n\n\r\n|\r\n"));
        const QString converted = QStringLiteral("X") + QChar(c.odd) + QStringLiteral("Y");
        storeList({{writeDictionary("odd.dic", ("a\r\n" + converted + "\r\n").toUtf8()), "Odd"}});
        ASSERT_EQ(start(), frmMain::StartOutcome::Show);
        typeInto(win().txtTop, "a");
        EXPECT_EQ(win().txtBottom->toPlainText(), c.expected);
        typeInto(win().txtTop, "a");
        EXPECT_EQ(win().txtBottom->toPlainText(), QString(c.expected) + c.expected);
        window.reset();
    }
}

TEST_F(MainWindowTest, TypingAtTheEndOfALongTextKeepsTheOtherPanesScrollPosition) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    QString text;
    for (int line = 0; line < 2000; ++line) text += "AAAA AAAA\n";
    win().txtTop->setFocus();
    win().txtTop->setPlainText(text);
    win().txtTop->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    QScrollBar* lower = win().txtBottom->verticalScrollBar();
    ASSERT_GT(lower->maximum(), 1000);
    lower->setValue(lower->maximum() / 2);
    const int scrolled = lower->value();

    typeInto(win().txtTop, "a");
    QApplication::processEvents();
    EXPECT_EQ(win().txtTop->textCursor().position(), text.size() + 1);
    EXPECT_TRUE(win().txtTop->viewport()->rect().contains(win().txtTop->cursorRect())) << "the caret stays in view";
    EXPECT_EQ(lower->value(), scrolled);
    EXPECT_TRUE(win().txtBottom->toPlainText().endsWith("\n.-")) << "the end of the lower pane was rewritten";

    QTest::keySequence(win().txtTop, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(win().txtTop->toPlainText(), text) << "one undo takes back the keystroke";
    EXPECT_TRUE(win().txtBottom->toPlainText().endsWith(".-.-.-.- .-.-.-.-\n"));
}
