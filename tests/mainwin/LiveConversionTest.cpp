// The window converts edit by edit: after any sequence of edits of the active pane, and after
// taking them back with its undo, both panes hold what converting the whole text gives.
#include "support/MainWindowFixture.h"
#include "support/ShippedPass.h"

#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "platform/text/TextCase.h"
#include "platform/ui/PaneText.h"
#include "platform/ui/pane/TextPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <functional>

namespace {

QString rawText(const ui::TextPane* pane) {
    return pane->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// The program's pass run on the whole text, shown as the passive pane shows it.
QString wholeConversion(const QString& dictionary, const QString& prosigns, engine::PairDirection mode, bool morsePassive,
                        const QString& text) {
    engine::DictionaryEngine words, signs;
    words.clear();
    EXPECT_FALSE(words.load(dictionary).has_value()) << dictionary.toStdString();
    if (!prosigns.isEmpty()) {
        signs.clear();
        EXPECT_FALSE(signs.load(prosigns).has_value());
    }
    engine::ConversionPass pass(words, prosigns.isEmpty() ? nullptr : &signs, mode);
    pass.setReadBackBetweenPasses(pane::readBack);
    const QString converted = pass.run(text);
    return morsePassive ? engine::morse::breakAtWordGapsOnly(converted) : converted;
}

// One edit of the active pane: `removed` characters at `at` (counted from the end of the text,
// -1 its very end, when negative) give way to `inserted`; or, without `inserted`, keys typed
// at the end.
struct Edit {
    qsizetype at;
    qsizetype removed;
    const char16_t* inserted;
    const char* keys = nullptr;
};

}  // namespace

TEST_F(MainWindowTest, EditsOfTheActivePaneGiveWhatTheWholePassGives) {
    const QString ownDictionary =
        writeDictionary("runs.dic", "ab\r\n1\r\nbc\r\n22\r\na\r\n- \r\nca\r\n\r\nd\r\n. .\r\n");
    ASSERT_TRUE(QFile::remove(folder.file("pros.dic")));
    ASSERT_TRUE(QFile::copy(shippedDataFile("pros.dic"), folder.file("pros.dic")));
    const std::vector<Edit> textEdits = {
        {0, 0, u"cq de rz3\nhello world\n\nabcab ca"},
        {-1, 0, nullptr, "s"},
        {-1, 1, u""},                        // a backspace
        {3, 0, u"x"},                        // inside the first line
        {-5, 0, u"pasted\nlines, ß and 𐐨 "},  // a paste, with letters whose upper case is longer
        {9, 4, u""},                         // across a line end
        {0, 0, u"a"},                        // at the start
        {0, 2, u"bc ab"},
        {-1, 0, u"\n"},
        {-1, 0, u"\xD801"},                  // half a pair, then the other half
        {-1, 0, u"\xDC28"},
        {-1, 0, nullptr, "ab ca"},
    };
    const std::vector<Edit> morseEdits = {
        {0, 0, u"- . - .   - - . -       - . .   .   \n. - . .   . - \n. . .   - - -   . . .   "},
        {-1, 0, nullptr, ". -   "},
        {-4, 4, u""},
        {4, 0, u". "},                       // inside a code
        {0, 0, u"<ar>   "},                  // a written prosign at the start
        {20, 12, u""},                       // across a line end
        {-1, 0, u"\n.-- .- / -.\n"},         // the compact form
        {10, 1, u"-"},
        {-1, 0, nullptr, "...---..."},
    };
    struct Case {
        const char* dictionary;
        bool morseActive;  // the lower pane is active: Morse is read
        bool prosigns;
    };
    for (const Case c : {Case{"RuEnT.dic", false, true}, Case{"RuEnT.dic", true, true}, Case{"International.dic", false, false},
                         Case{"International.dic", true, false}, Case{nullptr, false, true}, Case{nullptr, true, false}}) {
        const QString dictionary = c.dictionary ? shippedDataFile(c.dictionary) : ownDictionary;
        SCOPED_TRACE(dictionary.toStdString() + (c.morseActive ? " reading" : " writing") +
                     (c.prosigns ? " with prosigns" : ""));
        storeList({{dictionary, "Dictionary"}});
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        if (!c.prosigns) QTest::mouseClick(widget<QToolButton>("chkPros"), Qt::LeftButton);
        ui::TextPane* active = c.morseActive ? bottom() : top();
        ui::TextPane* passive = c.morseActive ? top() : bottom();
        const engine::PairDirection mode = c.morseActive ? engine::PairDirection::RightToLeft : engine::PairDirection::LeftToRight;
        const QString prosigns = c.prosigns ? folder.file("pros.dic") : QString();
        active->setFocus();
        QApplication::processEvents();

        auto expectWhole = [&](const QString& step) {
            SCOPED_TRACE(step.toStdString());
            ASSERT_EQ(rawText(active), text::upperCased(rawText(active))) << "the active pane is upper-cased";
            ASSERT_EQ(rawText(passive), wholeConversion(dictionary, prosigns, mode, !c.morseActive, active->toPlainText()));
        };
        for (const Edit& edit : c.morseActive ? morseEdits : textEdits) {
            const qsizetype length = active->document()->characterCount() - 1;
            if (edit.keys) {
                active->moveCursor(QTextCursor::End);
                QTest::keyClicks(active, QString::fromLatin1(edit.keys));
            } else {
                const qsizetype at = edit.at < 0 ? length + edit.at + 1 : edit.at;
                // One edit block, as the pane's own commands (a drop, an input method) make.
                QTextCursor cursor(active->document());
                cursor.beginEditBlock();
                cursor.setPosition(int(at));
                cursor.setPosition(int(std::min(at + edit.removed, length)), QTextCursor::KeepAnchor);
                cursor.insertText(QString::fromUtf16(edit.inserted));
                cursor.endEditBlock();
            }
            expectWhole("after an edit, the active pane holding " + active->toPlainText());
        }
        const QString converted = rawText(passive);
        panes().convertPanes();
        EXPECT_EQ(rawText(passive), converted) << "a whole pass changes nothing";

        // The active pane's undo takes back each edit with its upper-casing, down to nothing.
        for (int step = 0; step < 200 && active->document()->isUndoAvailable(); ++step) {
            action("mnuEditUndo")->trigger();
            expectWhole("after an undo, the active pane holding " + active->toPlainText());
        }
        EXPECT_EQ(active->toPlainText(), "");
        EXPECT_EQ(passive->toPlainText(), "");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        window.reset();
    }
}

// The passive pane follows the edits as one undo step per edit, so what the user typed there
// comes back with its undo; the active pane's caret stays where the edit left it.
TEST_F(MainWindowTest, EachEditIsOneUndoStepOfThePassivePane) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "aa");
    ASSERT_EQ(bottom()->toPlainText(), ".-.-");
    QTextCursor cursor(top()->document());
    cursor.setPosition(1);
    cursor.insertText("a");
    EXPECT_EQ(top()->textCursor().position(), 3);
    EXPECT_EQ(bottom()->toPlainText(), ".-.-.-");
    bottom()->setFocus();
    QApplication::processEvents();
    for (const char* before : {".-.-", ".-", ""}) {
        action("mnuEditUndo")->trigger();
        EXPECT_EQ(bottom()->toPlainText(), before);
    }
}

// A dictionary edited on disk takes effect at the next keystroke, as when every keystroke read
// it; so does the prosign dictionary, and one that was removed.
TEST_F(MainWindowTest, ADictionaryChangedOnDiskTakesEffectAtTheNextKeystroke) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "aq");
    ASSERT_EQ(bottom()->toPlainText(), ".-<K>");
    writeDictionary("a.dic", "a\r\n.--\r\n");
    typeInto(top(), "a");
    EXPECT_EQ(bottom()->toPlainText(), ".--<K>.--");
    folder.write("pros.dic", "Q\r\n<KN>\r\n");
    typeInto(top(), "q");
    EXPECT_EQ(bottom()->toPlainText(), ".--<KN>.--<KN>");
    ASSERT_TRUE(QFile::remove(folder.file("pros.dic")));
    typeInto(top(), "a");
    EXPECT_EQ(bottom()->toPlainText(), ".--Q.--Q.--");
    EXPECT_EQ(messages(), QStringList(ui::textOrEmpty(win(), "CantFindProsDic", "frmMain")));
}

// In a line of tens of thousands of characters of Morse, the Morse pane is shown again only
// around each change: at the line's start, middle and end, typed, pasted and deleted, it holds
// what the whole pass gives.
TEST_F(MainWindowTest, EditsOfALongLineGiveWhatTheWholePassGives) {
    ASSERT_TRUE(QFile::remove(folder.file("pros.dic")));
    ASSERT_TRUE(QFile::copy(shippedDataFile("pros.dic"), folder.file("pros.dic")));
    const QString dictionary = shippedDataFile("RuEnT.dic");
    storeList({{dictionary, "Dictionary"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QString line;
    while (line.size() < 4000) line += QStringLiteral("CQ DE RZ3 THE QUICK BROWN FOX, 73 <SK> ");
    top()->setFocus();
    top()->setPlainText(line);
    ASSERT_GT(bottom()->document()->characterCount(), 20000) << "one long line of Morse";
    const std::vector<Edit> edits = {
        {-1, 0, nullptr, "e ab"},
        {2000, 0, u"x"},
        {2000, 1, u""},
        {1000, 7, u"PASTED TEXT, "},
        {1, 0, u"q"},
        {3000, 0, u"\n"},  // the line parted
        {3000, 1, u""},    // and joined again
    };
    for (const Edit& edit : edits) {
        const qsizetype length = top()->document()->characterCount() - 1;
        if (edit.keys) {
            top()->moveCursor(QTextCursor::End);
            QTest::keyClicks(top(), QString::fromLatin1(edit.keys));
        } else {
            QTextCursor cursor(top()->document());
            cursor.beginEditBlock();
            cursor.setPosition(int(edit.at));
            cursor.setPosition(int(std::min(edit.at + edit.removed, length)), QTextCursor::KeepAnchor);
            cursor.insertText(QString::fromUtf16(edit.inserted));
            cursor.endEditBlock();
        }
        ASSERT_EQ(rawText(bottom()), wholeConversion(dictionary, folder.file("pros.dic"), engine::PairDirection::LeftToRight,
                                                     true, top()->toPlainText()))
            << "after the edit at " << edit.at;
    }

    // The same line as Morse typed into the Morse pane, edited in its middle: in a word gap,
    // two elements together (the whole line then reads as compact Morse) and taken back.
    bottom()->setFocus();
    bottom()->setPlainText(wholeConversion(dictionary, folder.file("pros.dic"), engine::PairDirection::LeftToRight, false, line));
    const QString morse = bottom()->toPlainText();
    const qsizetype gap = morse.indexOf(QStringLiteral("       "), morse.size() / 2) + 3;
    const qsizetype element = morse.indexOf(u'.', morse.size() / 2);
    ASSERT_GT(gap, 3);
    ASSERT_TRUE(engine::morse::Reading::readsInPieces(morse)) << "plain Morse in the spaced form, read in pieces";
    const std::vector<Edit> morseEdits = {
        {gap, 0, u". -"}, {gap, 3, u""}, {element, 0, u"."}, {element, 1, u""}, {gap, 0, u"\n"}, {gap, 1, u""},
    };
    for (const Edit& edit : morseEdits) {
        QTextCursor cursor(bottom()->document());
        cursor.beginEditBlock();
        cursor.setPosition(int(edit.at));
        cursor.setPosition(int(edit.at + edit.removed), QTextCursor::KeepAnchor);
        cursor.insertText(QString::fromUtf16(edit.inserted));
        cursor.endEditBlock();
        ASSERT_EQ(rawText(top()), wholeConversion(dictionary, folder.file("pros.dic"), engine::PairDirection::RightToLeft,
                                                  false, bottom()->toPlainText()))
            << "after the Morse edit at " << edit.at;
    }
    EXPECT_EQ(bottom()->toPlainText(), morse);
}
