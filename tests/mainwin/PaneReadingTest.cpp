#include "engine/MorseForms.h"
#include "support/MainWindowFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

bool isGap(QChar c) { return c == u' ' || c == u'\u00A0'; }

// The gap before `position` of a line: how many spaces it has.
qsizetype gapBefore(const QString& line, qsizetype position) {
    qsizetype gap = 0;
    while (position - gap > 0 && isGap(line[position - gap - 1])) ++gap;
    return gap;
}

// Lays out every block of `pane` as the pane shows it and returns the line starts that are not
// the start of a character: a line starts after the gap of three spaces or more between two
// characters of the spaced form, or after any gap of the compact form.
QStringList linesStartingInsideACharacter(ui::TextPane* pane, qsizetype characterGap, int& wrappedLines) {
    QStringList wrong;
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        const std::vector<qsizetype> starts = pane->lineStartsOf(block.blockNumber());
        const QString text = block.text();
        for (std::size_t i = 1; i < starts.size(); ++i) {
            ++wrappedLines;
            const qsizetype start = starts[i];
            if (isGap(text[start]) || gapBefore(text, start) < characterGap) {
                wrong << QStringLiteral("[%1|%2]").arg(text.left(start).right(12), text.mid(start, 12));
            }
        }
    }
    return wrong;
}

// What `pane`'s mark of the other pane's selection covers, with line ends as "\n" and plain
// spaces, or "" when none is shown.
QString markedText(ui::TextPane* pane) {
    const QList<QTextEdit::ExtraSelection> marks = pane->extraSelections();
    if (marks.isEmpty()) return QString();
    EXPECT_EQ(marks.size(), 1);
    const QTextEdit::ExtraSelection& mark = marks.first();
    EXPECT_EQ(mark.format.background().color(), pane->palette().color(QPalette::Inactive, QPalette::Highlight));
    return engine::morse::plainSpaces(mark.cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

void select(ui::TextPane* pane, int from, int to) {
    QTextCursor cursor(pane->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
}

}  // namespace

class PaneReadingTest : public MainWindowTest {
protected:
    void startWithLetters() {
        const QString data = QDir(testing_support::sourceDir()).filePath("data");
        ASSERT_TRUE(QFile::copy(QDir(data).filePath("International.dic"), folder.file("International.dic")));
        storeList({{folder.file("International.dic"), "International"}});
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    }
};

// Both forms of Morse, at widths from narrow to wide: the Morse pane starts each of its lines
// with a character, never with the rest of one ("- . . ." of B, ". - - - -" of 1) nor with a gap.
TEST_F(PaneReadingTest, TheMorsePaneWrapsOnlyBetweenCharacters) {
    startWithLetters();
    const QString texts[] = {
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 1234567890",
        "B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1",  // one word longer than a line
        "BB 11 BB 11 BB 11 BB 11 BB 11 BB 11 BB 11 BB 11\nSHORT\n1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B",
    };
    for (const bool compact : {false, true}) {
        if (widget<QToolButton>("chkCompact")->isChecked() != compact) widget<QToolButton>("chkCompact")->click();
        for (const QString& text : texts) {
            top()->setFocus();
            top()->setPlainText(text);
            for (int width = 230; width <= 720; width += 49) {
                SCOPED_TRACE(QString("%1, %2 px: %3").arg(compact ? "compact" : "spaced").arg(width).arg(text).toStdString());
                win().resize(width, 700);
                QApplication::processEvents();
                int wrapped = 0;
                EXPECT_EQ(linesStartingInsideACharacter(bottom(), compact ? 1 : 3, wrapped), QStringList());
                EXPECT_GT(wrapped, 0) << "the Morse is wider than the pane";
            }
        }
    }
}

// A document of a million characters: typing at its end keeps the new Morse in the passive
// pane's view, and scrolling that pane with its scroll bar leaves the typing where it was.
TEST_F(PaneReadingTest, ThePassivePaneFollowsTheCaretAndItsScrollBarTakesNoTyping) {
    startWithLetters();
    QString document;
    while (document.size() < 1000000) document += QStringLiteral("PARIS PARIS PARIS PARIS\n");
    top()->setFocus();
    top()->setPlainText(document);
    QTextCursor end = top()->textCursor();
    end.movePosition(QTextCursor::End);
    top()->setTextCursor(end);
    QTest::keyClicks(top(), "SOS");
    QApplication::processEvents();

    QTextCursor newMorse(bottom()->document());
    newMorse.movePosition(QTextCursor::End);
    EXPECT_TRUE(bottom()->viewport()->rect().intersects(bottom()->cursorRect(newMorse)))
        << "the Morse of SOS is in view";
    const QString morseBefore = bottom()->toPlainText().right(40);

    ASSERT_EQ(win().activePane(), top());
    QScrollBar* bar = bottom()->verticalScrollBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 4));
    QApplication::processEvents();
    EXPECT_NE(bar->value(), bar->maximum()) << "the click scrolled the pane";
    QTest::keyClicks(QApplication::focusWidget(), "E");
    EXPECT_TRUE(top()->toPlainText().endsWith("SOSE")) << "the typing still goes into the text pane";
    EXPECT_TRUE(bottom()->toPlainText().right(40) != morseBefore);
    EXPECT_EQ(win().activePane(), top());
}

// What is selected in one pane is marked in the other, character by character where the part
// of the line before it converts to the start of the other pane's line, whichever pane the user
// works in; a selection that cuts a character is marked by its whole lines.
TEST_F(PaneReadingTest, TheSelectionOfOnePaneIsMarkedInTheOther) {
    startWithLetters();
    top()->setFocus();
    top()->setPlainText(QStringLiteral("SOS\nPARIS\nE"));  // lines from 0, 4 and 10
    ASSERT_EQ(bottom()->document()->blockCount(), 3);
    const QString paris = engine::morse::plainSpaces(bottom()->document()->findBlockByNumber(1).text());
    const struct {
        int from, to;
        const char* marked;
    } cases[] = {
        {5, 7, ". -   . - ."},               // "AR", inside a line
        {7, 5, ". -   . - ."},               // selected backwards
        {1, 6, "- - -   . . .   \n. - - .   . -"},  // "OS" and "PA", across a line end
        {4, 10, nullptr},                     // a whole line, up to the start of the next: PARIS
        {6, 6, ""},                           // nothing selected
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        select(top(), c.from, c.to);
        EXPECT_EQ(markedText(bottom()), c.marked ? QString::fromLatin1(c.marked) : paris);
        EXPECT_EQ(markedText(top()), QString());
    }

    select(top(), 0, 2);
    QTest::keyClick(top(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(markedText(bottom()), ". . .   - - -   . . .   \n. - - .   . -")
        << "a selection made with the keyboard: SOS and PA";
    QTest::keyClick(top(), Qt::Key_Right);
    EXPECT_EQ(markedText(bottom()), QString()) << "gone with the selection";

    bottom()->setFocus();
    ASSERT_EQ(win().activePane(), bottom());
    const QTextBlock morseOfParis = bottom()->document()->findBlockByNumber(1);
    select(bottom(), morseOfParis.position() + 10, morseOfParis.position() + 21);  // ". -" of A, a gap, ". - ." of R
    EXPECT_EQ(markedText(top()), "AR") << "the other way";
    select(bottom(), morseOfParis.position() + 2, morseOfParis.position() + 3);  // inside P
    EXPECT_EQ(markedText(top()), "PARIS") << "a cut character: the whole line";
    EXPECT_EQ(markedText(bottom()), QString());
    EXPECT_EQ(top()->toPlainText(), "SOS\nPARIS\nE") << "marking changes no text";
}
