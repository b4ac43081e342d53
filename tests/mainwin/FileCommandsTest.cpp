#include "platform/ui/pane/TextPane.h"
#include "support/MainWindowFixture.h"
#include "platform/text/FileAccess.h"
#include "support/DiskFull.h"
#include "support/Fifo.h"
#include "support/ShippedPass.h"

#include "documents/OnOffNotation.h"
#include "platform/text/TextCase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <functional>

using testing_support::readAll;
using ui::MsgAnswer;
using ui::MsgButtons;

namespace {

class FileCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    }
    void type(const QString& text) { typeInto(top(), text); }
    // A letter typed as a keyboard of its alphabet types it.
    static void typeLetter(QWidget* pane, const QString& letter) {
        pane->setFocus();
        QTest::sendKeyEvent(QTest::Click, pane, Qt::Key_unknown, letter, Qt::NoModifier);
    }
    int questions() const {
        int n = 0;
        for (const ui::MessageRequest& r : scripted.messages->shown) n += r.buttons == MsgButtons::YesNoCancel;
        return n;
    }
};

}  // namespace

TEST_F(FileCommandsTest, NewOnAnUnchangedDocumentAsksNothing) {
    type("a");
    // Saving clears the changed state, and that is why New goes ahead without a question.
    saveAs(folder.file("a.txt"));
    action("mnuFileNew")->trigger();
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(top()->toPlainText(), "");
    EXPECT_EQ(bottom()->toPlainText(), "");
    EXPECT_FALSE(win().isDocumentChanged());
    EXPECT_TRUE(win().documentName().isEmpty());
}

TEST_F(FileCommandsTest, SaveAsAsksForANameThenSaveWritesWithoutADialog) {
    type("a");
    const QString path = folder.file("doc.txt");
    scripted.fileDialogs->setNextFileName(path);
    action("mnuFileSaveAs")->trigger();
    ASSERT_EQ(scripted.fileDialogs->saved.size(), 1);
    EXPECT_EQ(scripted.fileDialogs->saved[0].title, ui::textOrEmpty(win(), "SaveTitle", "frmMain"));
    EXPECT_EQ(readAll(path), "A");
    EXPECT_EQ(win().documentName(), path);
    EXPECT_FALSE(win().isDocumentChanged()) << "a saved document has no unsaved changes";
    EXPECT_TRUE(win().windowTitle().endsWith("[" + path + "][*]"));

    QTest::keyClick(top(), Qt::Key_Return);
    type("a");
    action("mnuFileSave")->trigger();
    EXPECT_EQ(scripted.fileDialogs->saved.size(), 1) << "no second dialog";
    EXPECT_EQ(readAll(path), "A\nA") << "a new document has LF line ends";
}

TEST_F(FileCommandsTest, CancelledSaveAsWritesNothingAndKeepsTheName) {
    openFile(folder.write("kept.txt", "x"));
    // The edit makes the pane differ from the file, so the "x" found on disk below shows that
    // nothing was written.
    type("a");
    scripted.fileDialogs->setNextFileName(std::nullopt);
    action("mnuFileSaveAs")->trigger();
    EXPECT_EQ(win().documentName(), folder.file("kept.txt"));
    EXPECT_EQ(readAll(folder.file("kept.txt")), "x");
    EXPECT_TRUE(scripted.messages->shown.isEmpty()) << "Cancel ends the command silently";
}

TEST_F(FileCommandsTest, FileNameChoosesTheStoredForm) {
    typeInto(bottom(), ". -");  // a dot and a dash, one unit apart
    struct Case {
        const char* name;
        QByteArray stored;
    };
    const Case cases[] = {
        {"plain.txt", ". -"},
        {"MORSE.MRC", "1 111"},
        {"keyed.mrb", ". -"},
        {"notes.mrs", ". -"},
        {"other.dat", ". -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted.fileDialogs->setNextFileName(folder.file(c.name));
        action("mnuFileSaveAs")->trigger();
        EXPECT_EQ(readAll(folder.file(c.name)), c.stored);
    }
    // Opening decodes .mrc and .mrb; a document opened and saved again does not grow.
    for (const char* name : {"MORSE.MRC", "keyed.mrb"}) {
        SCOPED_TRACE(name);
        scripted.fileDialogs->setNextFileName(folder.file(name));
        action("mnuFileOpen")->trigger();
        EXPECT_EQ(bottom()->toPlainText(), ". -");
        EXPECT_FALSE(win().isDocumentChanged());
        EXPECT_TRUE(win().windowTitle().endsWith("[" + folder.file(name) + "][*]"));
    }
    auto openAndSave = [&] {
        scripted.fileDialogs->setNextFileName(folder.file("MORSE.MRC"));
        action("mnuFileOpen")->trigger();
        action("mnuFileSave")->trigger();
        return readAll(folder.file("MORSE.MRC"));
    };
    const QByteArray once = openAndSave();
    EXPECT_EQ(once, "1 111");
    EXPECT_EQ(openAndSave(), once);
}

TEST_F(FileCommandsTest, ExitAfterAnEditSinceTheSaveAsksAndCancelKeepsTheWindow) {
    type("a");
    saveAs(folder.file("doc.txt"));
    // This edit comes after the save, so the document counts as changed again and Exit has to ask.
    type("b");
    scripted.messages->setNextAnswer(MsgAnswer::Cancel);
    action("mnuFileExit")->trigger();
    EXPECT_EQ(questions(), 1);
    EXPECT_TRUE(win().isVisible());
    EXPECT_EQ(top()->toPlainText(), "AB");
    EXPECT_EQ(scripted.messages->shown.last().text, ui::textOrEmpty(win(), "SaveAsk", "frmMain"));
    EXPECT_EQ(scripted.messages->shown.last().icon, ui::MsgIcon::Warning);
}

TEST_F(FileCommandsTest, AnsweringNoEndsWithoutSaving) {
    type("a");
    // The document has no name yet, so a save would have to open the file dialog. The empty list
    // of dialogs below shows that none was tried.
    scripted.messages->setNextAnswer(MsgAnswer::No);
    action("mnuFileExit")->trigger();
    EXPECT_FALSE(win().isVisible());
    EXPECT_TRUE(scripted.fileDialogs->saved.isEmpty());
}

// Yes saves the document; a Cancel in the file dialog then leaves the text and the document
// as they were, so a later save writes the text, not an empty pane.
TEST_F(FileCommandsTest, CancelAnywhereInOpenLeavesThePanesAndTheDocument) {
    type("a");
    const QString path = folder.file("doc.txt");
    saveAs(path);
    type("b");
    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    scripted.fileDialogs->setNextFileName(std::nullopt);
    action("mnuFileOpen")->trigger();
    EXPECT_EQ(top()->toPlainText(), "AB");
    // The dictionary in use has no code for "B", which passes unchanged next to the ".-" of the
    // "A".
    EXPECT_EQ(bottom()->toPlainText(), ".-B");
    EXPECT_EQ(win().documentName(), path);

    // The Yes above has already saved "AB", so another edit is needed before Open asks again. This
    // time the file is read as well, and it must hold "ABC" although the open itself was
    // cancelled.
    type("c");
    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    scripted.fileDialogs->setNextFileName(std::nullopt);
    action("mnuFileOpen")->trigger();
    EXPECT_EQ(readAll(path), "ABC");
    EXPECT_EQ(top()->toPlainText(), "ABC");
}

TEST_F(FileCommandsTest, YesThenCancelledSaveDialogCountsAsCancel) {
    type("a");
    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    // An unnamed document turns Yes into a Save As, and the cancelled dialog is that one. Nothing
    // was saved, so neither Exit nor New may go on.
    scripted.fileDialogs->setNextFileName(std::nullopt);
    action("mnuFileExit")->trigger();
    EXPECT_TRUE(win().isVisible()) << "the program stays open";
    EXPECT_EQ(top()->toPlainText(), "A") << "and the text is kept";

    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    scripted.fileDialogs->setNextFileName(std::nullopt);
    action("mnuFileNew")->trigger();
    EXPECT_EQ(top()->toPlainText(), "A");
}

TEST_F(FileCommandsTest, FailedSaveIsShownLeavesTheOldFileAndCountsAsCancel) {
    const QString path = folder.write("doc.txt", "old contents");
    openFile(path);
    // The typed text replaces the whole selection, so the pane holds exactly 2000 characters.
    top()->selectAll();
    type(QString(2000, 'a'));
    {
        // The limit of 100 is far below the 2000 characters to be written, so the save fails
        // part-way. It is confined to this block, and the later steps run without it.
        DiskFull full(100);
        scripted.messages->setNextAnswer(MsgAnswer::Yes);
        action("mnuFileExit")->trigger();
    }
    EXPECT_EQ(readAll(path), "old contents");
    // The first message is the question whether to save, the second the failure.
    ASSERT_EQ(scripted.messages->shown.size(), 2);
    EXPECT_TRUE(scripted.messages->shown[1].text.startsWith(ui::textOrEmpty(win(), "Error", "StartupSteps") + " "));
    // The text must be longer than the prefix and its space, which means that a reason follows.
    EXPECT_GT(scripted.messages->shown[1].text.size(), ui::textOrEmpty(win(), "Error", "StartupSteps").size() + 1);
    EXPECT_EQ(scripted.messages->shown[1].icon, ui::MsgIcon::Warning);
    EXPECT_TRUE(win().isVisible());
    EXPECT_EQ(top()->toPlainText().size(), 2000);

    // Into a folder that does not exist.
    scripted.fileDialogs->setNextFileName(folder.file("missing/doc.txt"));
    action("mnuFileSaveAs")->trigger();
    // Save As asks no question of its own, so the failure adds just one message to the two before.
    EXPECT_EQ(scripted.messages->shown.size(), 3);
}

TEST_F(FileCommandsTest, FileMessagesAreInTheInterfaceLanguageWithTheSystemsReason) {
    ASSERT_TRUE(QFile::copy(QDir(testing_support::sourceDir()).filePath("data/ru.ini"), folder.file("ru.ini")));
    const QString doc = folder.write("doc.txt", "old");
    const Fifo pipe(folder.file("pipe.txt"));
    ASSERT_TRUE(pipe.made());
    // The open is wrapped in a function and the path copied into it, because the table is built
    // before any case runs. The call must wait until the case's language has been set.
    const auto open = [this](const QString& path) { return [this, path] { openFile(path); }; };
    const auto saveOnAFullDisk = [&] {
        openFile(doc);
        type("a");
        // The limit starts only after the document has been opened and edited, so that it hits the
        // save alone. Its text is longer than the one byte allowed.
        const DiskFull full(1);
        action("mnuFileSave")->trigger();
    };
    struct Case {
        const char* language;
        std::function<void()> failing;
        QString message;
    };
    const Case cases[] = {
        {"en", open(folder.path()), "Error: " + folder.path() + " is a folder, not a file"},
        {"en", saveOnAFullDisk, "Error: Cannot write " + doc + ": " + text::systemReason(EFBIG)},
        {"ru", open(folder.path()), "Ошибка: " + folder.path() + " — это папка, а не файл"},
        {"ru", open(folder.file("missing.txt")), "Ошибка: Файл не найден: " + folder.file("missing.txt")},
        {"ru", open(pipe.path()), "Ошибка: " + pipe.path() + " — это не обычный файл"},
        {"ru", open("/proc/self/mem"), "Ошибка: Не удаётся прочитать /proc/self/mem: " + text::systemReason(EIO)},
        {"ru", saveOnAFullDisk, "Ошибка: Не удаётся записать " + doc + ": " + text::systemReason(EFBIG)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The language is only written to the settings; the message is expected to follow it
        // without a restart of the window.
        win().settings().write("Settings", "UIlanguage", c.language);
        scripted.messages->shown.clear();
        scripted.messages->setNextAnswer(MsgAnswer::No);  // should the open ask to save first
        c.failing();
        ASSERT_FALSE(messages().isEmpty());
        // The last message is compared, since a failed save leaves the document changed and the
        // next open may put its question first.
        EXPECT_EQ(messages().back(), c.message);
        EXPECT_EQ(scripted.messages->shown.back().icon, ui::MsgIcon::Warning);
    }
    // Two cases tried to save over this file, and both must have left it as it was.
    EXPECT_EQ(readAll(doc), "old");
}

TEST_F(FileCommandsTest, AFileNamedByTheUserOpensAlsoWhenItsNameStartsWithADot) {
    openFile(folder.write(".notes.txt", "a"));
    EXPECT_TRUE(scripted.messages->shown.isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(top()->toPlainText(), "a");
    EXPECT_EQ(win().documentName(), folder.file(".notes.txt"));
}

TEST_F(FileCommandsTest, UnreadableDocumentIsReportedAndNotOpened) {
    type("a");
    saveAs(folder.file("mine.txt"));
    scripted.fileDialogs->setNextFileName("/proc/self/mem");  // reading it fails, also for root
    action("mnuFileOpen")->trigger();
    // The document was just saved, so no question comes first and the only message is the failure
    // to read.
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_TRUE(scripted.messages->shown[0].text.startsWith(ui::textOrEmpty(win(), "Error", "StartupSteps") + " "));
    EXPECT_EQ(win().documentName(), folder.file("mine.txt"));
    EXPECT_EQ(top()->toPlainText(), "A");
}

TEST_F(FileCommandsTest, OpenDialogGetsItsTitleAndFilter) {
    // Cancel is enough here: the request is recorded before the answer counts, and a cancelled
    // open shows no message.
    scripted.fileDialogs->setNextFileName(std::nullopt);
    action("mnuFileOpen")->trigger();
    ASSERT_EQ(scripted.fileDialogs->opened.size(), 1);
    EXPECT_EQ(scripted.fileDialogs->opened[0].title, ui::textOrEmpty(win(), "OpenTitle", "frmMain"));
    EXPECT_EQ(scripted.fileDialogs->opened[0].filter, ui::textOrEmpty(win(), "OpenMask", "frmMain"));
    EXPECT_TRUE(scripted.messages->shown.isEmpty());
}

// Opened text keeps its case: the pass reads it in capitals, what the user types goes in
// upper-cased, and a save changes only what was edited, in every encoding the document is read
// in. An undo brings back the text as it was, lower case too.
TEST_F(FileCommandsTest, OpenEditSaveKeepsEveryByteTheUserDidNotEdit) {
    window.reset();
    storeList({{shippedDataFile("Russian.dic"), "Russian"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const ShippedPass pass("Russian.dic");
    const QString text = QStringLiteral("съела ёжика\nи ушла");
    const auto utf16 = [](const QString& t, bool bigEndian) {
        return text::encodeExactly(t, bigEndian ? text::Encoding::Utf16Be : text::Encoding::Utf16Le).value();
    };
    const struct {
        const char* name;
        std::function<QByteArray(const QString&)> bytes;
    } encodings[] = {
        {"UTF-8", [](const QString& t) { return t.toUtf8(); }},
        {"Windows-1251", [](const QString& t) { return text::encode(t, text::Encoding::Windows1251); }},
        {"UTF-16LE", [&](const QString& t) { return utf16(t, false); }},
        {"UTF-16BE", [&](const QString& t) { return utf16(t, true); }},
    };
    for (const auto& e : encodings) {
        SCOPED_TRACE(e.name);
        const QString fileText = QString(text).replace("\n", "\r\n");
        const QString path = folder.write("doc.txt", e.bytes(fileText));
        openFile(path);
        EXPECT_EQ(top()->toPlainText(), text);
        EXPECT_EQ(bottom()->toPlainText(), pass.toMorse(text::upperCased(text)));

        const auto caretBeforeTheSecondWord = [this] {
            QTextCursor cursor = top()->textCursor();
            cursor.setPosition(6);
            top()->setTextCursor(cursor);
        };
        top()->setFocus();
        caretBeforeTheSecondWord();
        QTest::keyClick(top(), Qt::Key_Delete);
        action("mnuEditUndo")->trigger();
        EXPECT_EQ(top()->toPlainText(), text) << "the undo brings back the lower-case letter";
        caretBeforeTheSecondWord();
        typeLetter(top(), QStringLiteral("и"));
        const QString edited = QStringLiteral("съела Иёжика\nи ушла");
        EXPECT_EQ(top()->toPlainText(), edited);
        EXPECT_EQ(bottom()->toPlainText(), pass.toMorse(text::upperCased(edited)));
        action("mnuFileSave")->trigger();
        EXPECT_EQ(readAll(path).toHex(' '), e.bytes(QString(edited).replace("\n", "\r\n")).toHex(' '));
        EXPECT_TRUE(scripted.messages->shown.isEmpty()) << messages().join('|').toStdString();
    }
}

// A character that the document's encoding cannot hold: the save asks before the document
// changes to UTF-8; Cancel writes nothing and keeps the text for editing.
TEST_F(FileCommandsTest, ACharacterTheCodePageCannotHoldAsksBeforeTheEncodingChanges) {
    const QByteArray cp1251 = "\xF1\xFA\xE5\xEB\xE0";  // "съела"
    const QString path = folder.write("doc.txt", cp1251);
    openFile(path);
    top()->moveCursor(QTextCursor::End);
    typeLetter(top(), QStringLiteral("ә"));
    ASSERT_EQ(top()->toPlainText(), QStringLiteral("съелаӘ"));

    scripted.messages->setNextAnswer(MsgAnswer::Cancel);
    action("mnuFileSave")->trigger();
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    const ui::MessageRequest& asked = scripted.messages->shown[0];
    EXPECT_EQ(asked.text, ui::textOrEmpty(win(), "EncodingAsk", "frmMain").replace('$', "Windows-1251"));
    EXPECT_EQ(asked.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(readAll(path), cp1251) << "nothing written";
    EXPECT_TRUE(win().isDocumentChanged());
    EXPECT_EQ(top()->toPlainText(), QStringLiteral("съелаӘ"));

    // Closing asks to save; the save asks again, and its Cancel keeps the window.
    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    scripted.messages->setNextAnswer(MsgAnswer::Cancel);
    action("mnuFileExit")->trigger();
    EXPECT_TRUE(win().isVisible());
    EXPECT_EQ(readAll(path), cp1251);

    scripted.messages->shown.clear();
    scripted.messages->setNextAnswer(MsgAnswer::Ok);
    action("mnuFileSave")->trigger();
    EXPECT_EQ(readAll(path), QStringLiteral("съелаӘ").toUtf8());
    EXPECT_FALSE(win().isDocumentChanged());
    typeInto(top(), "a");
    action("mnuFileSave")->trigger();
    EXPECT_EQ(scripted.messages->shown.size(), 1) << "a UTF-8 document asks no more";
}

// Under an on/off name the Morse pane's timing is saved, whichever pane the user typed in, so
// the digits 1 and 0 of the text come back; File > Open from either pane puts the Morse into the
// Morse pane and the text into the text pane.
TEST_F(FileCommandsTest, OnOffNamesSaveAndOpenTheMorsePaneFromEitherPane) {
    window.reset();
    storeList({{shippedDataFile("International.dic"), "International"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const ShippedPass pass("International.dic");
    const QString message = QStringLiteral("ROOM 101 IN 2010");
    const QString morse = pass.toMorse(message);
    typeInto(top(), QStringLiteral("room 101 in 2010"));
    ASSERT_EQ(bottom()->toPlainText(), morse);
    const struct {
        const char* name;
        QByteArray stored;
    } names[] = {{"msg.mrc", documents::encodeOnOff(morse).toUtf8()}, {"msg.mrb", morse.toUtf8()}};
    for (const auto& n : names) {
        saveAs(folder.file(n.name));
        EXPECT_EQ(readAll(folder.file(n.name)), n.stored) << n.name;
    }
    for (const auto& n : names) {
        for (ui::TextPane* active : {top(), bottom()}) {
            SCOPED_TRACE(std::string(n.name) + (active == top() ? " from the text pane" : " from the Morse pane"));
            active->setFocus();
            QApplication::processEvents();
            openFile(folder.file(n.name));
            EXPECT_EQ(bottom()->toPlainText(), morse);
            EXPECT_EQ(top()->toPlainText(), message);
            EXPECT_EQ(win().activePane(), bottom());
            EXPECT_FALSE(win().isDocumentChanged());
        }
    }
    EXPECT_TRUE(scripted.messages->shown.isEmpty()) << messages().join('|').toStdString();
}
