#include "support/MainWindowFixture.h"

#include "platform/settings/SettingsStore.h"
#include "platform/ui/pane/TextPane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <functional>

using ui::MsgIcon;

TEST_F(MainWindowTest, TypingInTheUpperPaneConvertsIntoTheLowerOne) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "a");
    EXPECT_EQ(top()->toPlainText(), "A");
    EXPECT_EQ(bottom()->toPlainText(), ".-");
    // The pass replaces the typed "a" by "A" in the source pane too, so the caret has to be put
    // back behind the letter, at position 1, or the next key would land in the wrong place.
    EXPECT_EQ(top()->textCursor().position(), 1);
    EXPECT_FALSE(top()->textCursor().hasSelection());
    EXPECT_TRUE(win().isDocumentChanged());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_TRUE(widget<QToolButton>("optB")->isVisible());
    EXPECT_FALSE(widget<QToolButton>("optA")->isVisible());
}

TEST_F(MainWindowTest, TypingInTheLowerPaneConvertsBackAndRevertSwapsDirections) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(bottom(), ".-");
    EXPECT_EQ(top()->toPlainText(), "A");
    EXPECT_TRUE(widget<QToolButton>("optA")->isVisible());
    EXPECT_FALSE(widget<QToolButton>("optB")->isVisible());

    // Reverted, the lower pane converts in mode 1: its ".-" holds no "A" and passes unchanged.
    QTest::mouseClick(widget<QToolButton>("chkRevert"), Qt::LeftButton);
    EXPECT_TRUE(widget<QToolButton>("chkRevert")->isChecked());
    EXPECT_EQ(top()->toPlainText(), ".-");
    // The lower pane now holds ".-A" after upper-casing. In mode 1 the ".-" passes as it is and
    // the "A" becomes ".-", which together give ".-.-".
    typeInto(bottom(), "a");
    EXPECT_EQ(top()->toPlainText(), ".-.-");
}

TEST_F(MainWindowTest, PickingAnotherDictionaryConvertsAtOnceARefillKeepsThePick) {
    storeList({{folder.file("a.dic"), "Letter A"}, {writeDictionary("x.dic", "A\r\nX\r\n"), "Letter X"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_EQ(widget<QComboBox>("cmbDic")->currentText(), "Letter A");
    typeInto(top(), "a");
    ASSERT_EQ(bottom()->toPlainText(), ".-");

    widget<QComboBox>("cmbDic")->setFocus();
    QTest::keyClick(widget<QComboBox>("cmbDic"), Qt::Key_Down);
    EXPECT_EQ(widget<QComboBox>("cmbDic")->currentIndex(), 1);
    EXPECT_EQ(bottom()->toPlainText(), "X");

    ASSERT_TRUE(win().dictionaryListChanged());
    EXPECT_EQ(widget<QComboBox>("cmbDic")->currentIndex(), 1) << "the entry picked is still there";
    EXPECT_EQ(bottom()->toPlainText(), "X") << "and the panes show its conversion";
    EXPECT_EQ(win().activePane(), top()) << "the pane that last had the focus stays active";
}

TEST_F(MainWindowTest, MissingOrInvalidDictionaryWarnsOncePerChange) {
    struct Case {
        const char* file;
        const char* warning;
    };
    for (const Case& c : {Case{"gone.dic", "The dictionary file is not found."},
                          Case{"odd.dic", "The dictionary file is invalid"}}) {
        SCOPED_TRACE(c.file);
        // A dictionary is a list of line pairs, a text and its code. This one has a first line
        // without its partner, which makes it invalid; "gone.dic" is never written at all.
        folder.write("odd.dic", "A\r\n");
        storeList({{folder.file(c.file), "Broken"}});
        // The recorder outlives the window, so the warnings of the first case would otherwise be
        // counted in the second.
        scripted.messages->shown.clear();
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        typeInto(top(), "ab");
        // Two typed letters are two changes, and each change runs one pass with one warning.
        ASSERT_EQ(scripted.messages->shown.size(), 2);
        EXPECT_EQ(scripted.messages->shown[0].text, c.warning);
        EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(scripted.messages->shown[0].title.isEmpty()) << "the program's own title";
        EXPECT_EQ(bottom()->toPlainText(), "AB") << "the text passes unconverted";
        // The window is destroyed here so that the next round's start() builds a new one, which
        // reads the list stored for that case.
        window.reset();
    }
}

TEST_F(MainWindowTest, AMissingOrInvalidDictionaryIsToldInTheInterfaceLanguage) {
    ASSERT_TRUE(QFile::copy(QDir(testing_support::sourceDir()).filePath("data/ru.ini"), folder.file("ru.ini")));
    SettingsStore().write("Settings", "UIlanguage", "ru");
    folder.write("odd.dic", "A\r\n");
    for (const auto& [file, warning] : {std::pair{"gone.dic", "Файл словаря не найден."},
                                        std::pair{"odd.dic", "Файл словаря имеет неверный формат"}}) {
        SCOPED_TRACE(file);
        storeList({{folder.file(file), "Broken"}});
        scripted.messages->shown.clear();
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        typeInto(top(), "a");
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages()[0], warning);
        window.reset();
    }
}

TEST_F(MainWindowTest, ProsignPassRunsInModeOneWhicheverPaneIsActive) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    // The main dictionary turns "A" into ".-", and the prosign dictionary turns the "q" into
    // "<K>".
    typeInto(top(), "aq");
    EXPECT_EQ(bottom()->toPlainText(), ".-<K>");

    // The lower pane now holds ".-<K>" and the new "q". Mode 2 reads ".-" back as "A", while the
    // prosign pass still goes from "q" to "<K>" and leaves the existing "<K>" alone. Run in mode 2
    // as well, it would not write the second "<K>".
    typeInto(bottom(), "q");  // the main pass runs in mode 2 now
    EXPECT_EQ(top()->toPlainText(), "A<K><K>");
}

TEST_F(MainWindowTest, MissingProsignDictionaryIsReportedAtEveryChange) {
    QFile::remove(folder.file("pros.dic"));
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "aa");
    const QString text = ui::textOrEmpty(win(), "CantFindProsDic", "frmMain");
    ASSERT_FALSE(text.isEmpty());
    // One message for each of the two letters. The main dictionary is unaffected, so the text is
    // still converted to Morse.
    EXPECT_EQ(messages(), QStringList({text, text}));
    EXPECT_EQ(bottom()->toPlainText(), ".-.-");
}

TEST_F(MainWindowTest, ProsignMenuAndCheckBoxStayInStepWithOnePassEach) {
    storeList({});  // no dictionary: every pass reports it once, which counts the passes
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    top()->setFocus();
    QTest::keySequence(&win(), QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_FALSE(action("mnuProsigns")->isChecked());
    EXPECT_FALSE(widget<QToolButton>("chkPros")->isChecked());
    // The shortcut changes the menu item, and the check box has to follow it. A single message
    // proves that bringing the second control into step did not start a second pass.
    EXPECT_EQ(messages().size(), 1);

    QTest::mouseClick(widget<QToolButton>("chkPros"), Qt::LeftButton);
    EXPECT_TRUE(action("mnuProsigns")->isChecked());
    EXPECT_TRUE(widget<QToolButton>("chkPros")->isChecked());
    EXPECT_EQ(messages(), QStringList(2, "The dictionary file is not found."));
}

TEST_F(MainWindowTest, UndoAfterTypingRestoresBothPanes) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "a");
    ASSERT_EQ(bottom()->toPlainText(), ".-");
    // Space and letter are typed in separate steps, so the single undo below has to take back
    // several keystrokes and the rewriting done by each pass.
    typeInto(top(), " ");
    typeInto(top(), "a");
    ASSERT_EQ(top()->toPlainText(), "A A");

    QTest::keySequence(top(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(top()->toPlainText(), "") << "one undo takes back the typing, upper-casing included";
    EXPECT_EQ(bottom()->toPlainText(), "");

    // Through the menu, with the focus elsewhere.
    typeInto(top(), "a");
    // The selector has no text to undo. The menu command must therefore act on the pane that had
    // the focus last, which is the upper one.
    widget<QComboBox>("cmbDic")->setFocus();
    action("mnuEditUndo")->trigger();
    EXPECT_EQ(top()->toPlainText(), "");
    EXPECT_EQ(bottom()->toPlainText(), "");
}

// A pass started from the Morse pane rewrites the text pane; the user's own text there comes
// back with that pane's undo, whichever control started the pass.
TEST_F(MainWindowTest, APassThatRewritesTheOtherPaneIsOneUndoStepOfThatPane) {
    // In the first dictionary "a" and "b" share the code ".-", and in the second ".-" belongs to
    // "c". Reading the Morse back can thus lose the user's "B", and the undo has something to
    // restore.
    storeList({{writeDictionary("ab.dic", "a\r\n.-\r\nb\r\n.-\r\n"), "Both"},
               {writeDictionary("c.dic", "c\r\n.-\r\n"), "C"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    // Each entry starts a pass in another way: the prosign check box, a choice of dictionary, and
    // the swap of directions.
    const std::function<void()> starts[] = {
        [&] { QTest::mouseClick(widget<QToolButton>("chkPros"), Qt::LeftButton); },
        [&] {
            QComboBox* selector = widget<QComboBox>("cmbDic");
            selector->setCurrentIndex(1 - selector->currentIndex());
            // setCurrentIndex() does not emit activated(), which Qt sends for a user's choice
            // only, so the test emits it to stand for that choice.
            Q_EMIT selector->activated(selector->currentIndex());
        },
        [&] { QTest::mouseClick(widget<QToolButton>("chkRevert"), Qt::LeftButton); },
    };
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        SCOPED_TRACE(i);
        // Each round needs the first dictionary and the normal direction again, because the
        // earlier rounds leave the other dictionary selected or the directions swapped.
        widget<QComboBox>("cmbDic")->setCurrentIndex(0);
        widget<QToolButton>("chkRevert")->setChecked(false);
        top()->clear();
        typeInto(top(), "b");
        ASSERT_EQ(bottom()->toPlainText(), ".-");
        // With the Morse pane focused, the pass reads ".-" from it and overwrites the text pane.
        // The events are run so that the window has noticed the change of focus before the pass
        // starts.
        bottom()->setFocus();
        QApplication::processEvents();
        starts[i]();
        ASSERT_NE(top()->toPlainText(), "B") << "the pass read the Morse pane back";
        // Undo works on the active pane, so the focus goes back to the text pane before the menu
        // command.
        top()->setFocus();
        QApplication::processEvents();
        action("mnuEditUndo")->trigger();
        EXPECT_EQ(top()->toPlainText(), "B");
    }
}

TEST_F(MainWindowTest, EveryChangeCollapsesTheSelectionAndKeepsTheCaretAtTheEnd) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QString text;
    for (int i = 0; i < 40; ++i) {
        typeInto(top(), "a");
        QTest::keyClick(top(), Qt::Key_Return);
        text += "A\n";
        ASSERT_EQ(top()->textCursor().position(), text.size());
    }
    QTextCursor cursor = top()->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    top()->setTextCursor(cursor);
    panes().convertPanes();
    EXPECT_EQ(top()->textCursor().position(), 2);
    EXPECT_FALSE(top()->textCursor().hasSelection());
}

TEST_F(MainWindowTest, CaptionHasTheTitleAndTheName) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const QString title = ui::textOrEmpty(win(), "Title", "frmMain");
    ASSERT_FALSE(title.isEmpty());
    win().setCaption("");
    EXPECT_EQ(win().windowTitle(), title + " - [][*]");
    win().setCaption("/tmp/a.txt");
    EXPECT_EQ(win().windowTitle(), title + " - [/tmp/a.txt][*]");
    win().setCaption("a[*]b");  // a name with Qt's mark in it shows as it is
    EXPECT_EQ(win().windowTitle(), title + " - [a[*][*]b][*]");
}

// Qt's changed mark: "*" after the name while the document has unsaved changes, in either
// language of the interface.
TEST_F(MainWindowTest, TheTitleMarksUnsavedChanges) {
    ASSERT_TRUE(QFile::copy(QDir(testing_support::sourceDir()).filePath("data/ru.ini"), folder.file("ru.ini")));
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        SettingsStore().write("Settings", "UIlanguage", language);
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        EXPECT_TRUE(win().windowTitle().startsWith(ui::textOrEmpty(win(), "Title", "frmMain") + " - [" +
                                                   ui::textOrEmpty(win(), "UntitledFile", "frmMain") + "][*]"));
        EXPECT_EQ(ui::textOrEmpty(win(), "mnuFileOpen", "frmMain"), language == std::string("ru") ? "&Открыть..." : "&Open...");
        EXPECT_FALSE(win().isWindowModified());
        typeInto(top(), "CQ");
        EXPECT_TRUE(win().isWindowModified());
        scripted.fileDialogs->setNextFileName(folder.file(QStringLiteral("cq-%1.txt").arg(language)));
        action("mnuFileSave")->trigger();
        EXPECT_FALSE(win().isWindowModified());
        EXPECT_TRUE(win().windowTitle().endsWith(folder.file(QStringLiteral("cq-%1.txt").arg(language)) + "][*]"));
        typeInto(top(), "Q");
        EXPECT_TRUE(win().isWindowModified());
        scripted.messages->setNextAnswer(ui::MsgAnswer::No);  // New: do not save
        action("mnuFileNew")->trigger();
        EXPECT_FALSE(win().isWindowModified());
        window.reset();
    }
}

// The written forms with the shipped International dictionary: the compact form read as typed,
// the spaced form written by default and the compact one on request, kept through .mrc.
TEST_F(MainWindowTest, TheMorsePaneReadsAndWritesTheCompactForm) {
    const QDir data(QDir(testing_support::sourceDir()).filePath("data"));
    for (const char* name : {"International.dic", "pros.dic"}) {
        // QFile::copy() does not overwrite an existing file, so a dictionary of the same name has
        // to be removed first.
        QFile::remove(folder.file(name));
        ASSERT_TRUE(QFile::copy(data.filePath(name), folder.file(name)));
    }
    storeList({{folder.file("International.dic"), "International"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(bottom(), ".... .. / - .... . .-. .");
    EXPECT_EQ(top()->toPlainText(), "HI THERE");

    bottom()->clear();
    typeInto(top(), "hi there");
    // The spaced form has one space between the elements of a letter, three between letters and
    // seven between words.
    EXPECT_EQ(bottom()->toPlainText(), ". . . .   . .       -   . . . .   .   . - .   .   ");
    QTest::mouseClick(widget<QToolButton>("chkCompact"), Qt::LeftButton);
    EXPECT_TRUE(action("mnuCompactMorse")->isChecked());
    // The click alone rewrites the Morse already in the pane, with no further typing.
    EXPECT_EQ(bottom()->toPlainText(), ".... .. / - .... . .-. .");
    EXPECT_EQ(SettingsStore().read("options", "CompactMorse", ""), "1");

    // Saving takes the text of the active pane, so the Morse pane gets the focus first. The same
    // holds before opening, where the decoded file goes into the active pane.
    bottom()->setFocus();
    QApplication::processEvents();
    saveAs(folder.file("hi.mrc"));
    action("mnuFileNew")->trigger();
    bottom()->setFocus();
    QApplication::processEvents();
    openFile(folder.file("hi.mrc"));
    EXPECT_EQ(bottom()->toPlainText(), ".... .. / - .... . .-. .");
    EXPECT_EQ(top()->toPlainText(), "HI THERE");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}
