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
QStringList linesStartingInsideACharacter(QPlainTextEdit* pane, qsizetype characterGap, int& wrappedLines) {
    QStringList wrong;
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        pane->document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        for (int i = 1; i < layout->lineCount(); ++i) {
            ++wrappedLines;
            const qsizetype start = layout->lineAt(i).textStart();
            if (isGap(text[start]) || gapBefore(text, start) < characterGap) {
                wrong << QStringLiteral("[%1|%2]").arg(text.left(start).right(12), text.mid(start, 12));
            }
        }
    }
    return wrong;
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
