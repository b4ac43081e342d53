// The dictionary editor on the real main window, with real dictionary files.
#include "support/DialogFixture.h"

#include "dictionaries/DictionaryEditor.h"
#include "engine/DictionaryEngine.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

using ui::MsgButtons;
using ui::MsgIcon;

class EditDicTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    }
    // The editor as the manager opens it for entry `n`; nothing when its Load closed it.
    std::unique_ptr<DictionaryEditor> open(qint16 n) {
        auto editor = std::make_unique<DictionaryEditor>(win());
        editor->forListEntry = true;
        editor->dicID = n;
        if (!editor->load()) return nullptr;
        editor->show();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        return editor;
    }
    void listAsEntryOne(const QString& file) { storeList({{file, "Mine"}}); }
    QListWidget* list(DictionaryEditor& e, int side) { return child<QListWidget>(&e, side == 0 ? "lstDic0" : "lstDic1"); }
    QLineEdit* box(DictionaryEditor& e, int side) { return child<QLineEdit>(&e, side == 0 ? "txtEdit0" : "txtEdit1"); }
    // The editor's text of the language file in use.
    QString text(const char* key) {
        const QString found = ui::textOrEmpty(win(), key, "frmEditDic");
        EXPECT_FALSE(found.isEmpty()) << key;
        return found;
    }
};

TEST_F(EditDicTest, ShowsAnOddLineFileAsStoredAndSavesTwoLinesARowInItsEncoding) {
    // Windows-1251, as older dictionaries are written: "я" is the single byte 0xFF.
    const QString file = writeDictionary("cyr.dic", "a\r\n.-\r\n\xff");
    listAsEntryOne(file);
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), ui::textOrEmpty(win(), "Title", "frmEditDic"));
    EXPECT_EQ(child<QLineEdit>(editor.get(), "txtTitle")->text(), "Mine");
    EXPECT_EQ(rows(list(*editor, 0)), (QStringList{"a", "я"}));
    EXPECT_EQ(rows(list(*editor, 1)), (QStringList{".-", ""}));
    EXPECT_TRUE(child<QLineEdit>(editor.get(), "txtFiNa")->isReadOnly());
    EXPECT_TRUE(child<QPushButton>(editor.get(), "cmdSelectF")->isHidden());

    child<QLineEdit>(editor.get(), "txtTitle")->setText("Renamed");
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdSave"), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(testing_support::readAll(file), QByteArray("a\r\n.-\r\n\xff\r\n\r\n"));
    EXPECT_EQ(storedName(1), "Renamed");
    EXPECT_EQ(storedCount(), "1");

    engine::DictionaryEngine engine;
    engine.clear();
    EXPECT_EQ(engine.load(file), std::nullopt);
    EXPECT_EQ(engine.pairCount, 2);
    EXPECT_EQ(engine.leftSides.value(2), "Я");
}

TEST_F(EditDicTest, MissingFileKeyGivesTwoMessagesAndNoEditor) {
    // This test stores no list, so entry 5 has no file key. Load then fails and open gives null,
    // unlike a known entry whose file is missing, which still opens an editor.
    EXPECT_EQ(open(5), nullptr);
    ASSERT_EQ(scripted.messages->shown.size(), 2);
    // "$" in a language text marks the place for a value, here the entry number. The literal
    // sentence checked next also pins the wording itself.
    EXPECT_EQ(scripted.messages->shown[0].text, text("NoEntry").replace('$', "5"));
    EXPECT_EQ(scripted.messages->shown[0].text, "Settings error: dictionary number 5 is not known.");
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(scripted.messages->shown[1].text, text("Unstable").replace('$', "\n"));
    // In this text "$" stands for a line break, and replace changes every one of them, so the
    // finished message has three.
    EXPECT_EQ(scripted.messages->shown[1].text.count('\n'), 3);
    EXPECT_EQ(scripted.messages->shown[1].icon, MsgIcon::Critical);
}

TEST_F(EditDicTest, MissingFileOpensEmptyAndEnterSavesANewFile) {
    const QString file = folder.file("new.dic");
    listAsEntryOne(file);
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].text, text("FileNotFound"));
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(list(*editor, 0)->count(), 0);
    // The Browse button shows here because the file does not exist yet. For a file that was read
    // it is hidden.
    EXPECT_FALSE(child<QPushButton>(editor.get(), "cmdSelectF")->isHidden());

    box(*editor, 0)->setText("б");
    QTest::keyClicks(box(*editor, 1), "-...");
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdAdd"), Qt::LeftButton);
    // The click moves the focus from the Add button back to a text box. Enter on a focused button
    // presses that button, so without this step the key would not test saving.
    QTest::mouseClick(box(*editor, 0), Qt::LeftButton);
    QTest::keyClick(box(*editor, 0), Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    // A new file has no earlier encoding to keep, and the Cyrillic letter is written as UTF-8.
    EXPECT_EQ(testing_support::readAll(file), QByteArray("б\r\n-...\r\n"));
}

TEST_F(EditDicTest, CommandsKeepBothListsRowAligned) {
    listAsEntryOne(writeDictionary("ae.dic", "a\r\n.-\r\ne\r\n.\r\n"));
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    auto* cmdDelete = child<QPushButton>(editor.get(), "cmdDelete");
    auto* cmdEdit = child<QPushButton>(editor.get(), "cmdEdit");
    // Edit and Delete start disabled, since no row has been chosen yet.
    EXPECT_FALSE(cmdDelete->isEnabled());
    EXPECT_FALSE(cmdEdit->isEnabled());

    // Add without clicking a row: at the end; Delete then acts on row 0.
    box(*editor, 0)->setText("t");
    box(*editor, 1)->setText("-");
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdAdd"), Qt::LeftButton);
    QTest::mouseClick(cmdDelete, Qt::LeftButton);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    // This is a reference into the list of shown messages. It is used only before the next Delete,
    // because a further message may move the list's elements in memory.
    const ui::MessageRequest& question = scripted.messages->shown[0];
    // The question names the pair about to go as left=right, so "a=.-" proves that row 0 was meant
    // and not the row just added.
    EXPECT_EQ(question.text, text("DelAsk") + "\na=.-?");
    EXPECT_EQ(question.icon, MsgIcon::Warning);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    // The rows were a, e, t after the Add; removing row 0 from both lists leaves e and t with
    // their own codes.
    EXPECT_EQ(rows(list(*editor, 0)), (QStringList{"e", "t"}));
    EXPECT_EQ(rows(list(*editor, 1)), (QStringList{".", "-"}));

    // A click in the right list selects the same row on the left and fills both boxes.
    clickRow(list(*editor, 1), 1);
    EXPECT_EQ(list(*editor, 0)->currentRow(), 1);
    EXPECT_EQ(box(*editor, 0)->text(), "t");
    EXPECT_EQ(box(*editor, 1)->text(), "-");
    EXPECT_TRUE(cmdEdit->isEnabled());
    box(*editor, 1)->setText("--");
    QTest::mouseClick(cmdEdit, Qt::LeftButton);
    // Edit writes the boxes into the current row, 1, so "-" becomes "--" while row 0 stays as it
    // was.
    EXPECT_EQ(rows(list(*editor, 1)), (QStringList{".", "--"}));

    // Deleting the last row leaves the current row past the end: Edit and Delete do nothing.
    QTest::mouseClick(cmdDelete, Qt::LeftButton);
    // Two rows were left and row 1 was deleted, so the only remaining index is 0 while the current
    // row is still 1.
    EXPECT_EQ(rows(list(*editor, 0)), QStringList{"e"});
    QTest::mouseClick(cmdEdit, Qt::LeftButton);
    QTest::mouseClick(cmdDelete, Qt::LeftButton);
    // The two questions come from the two deletions that worked. The last Delete has no row to act
    // on and must not even ask.
    EXPECT_EQ(scripted.messages->shown.size(), 2);
    EXPECT_EQ(rows(list(*editor, 0)), QStringList{"e"});
    EXPECT_EQ(rows(list(*editor, 1)), QStringList{"."});

    QTest::keyClick(editor.get(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(testing_support::readAll(folder.file("ae.dic")), QByteArray("a\r\n.-\r\ne\r\n.\r\n")) << "Cancel writes nothing";
}

TEST_F(EditDicTest, FailedSaveIsReportedAndKeepsTheEditorAndTheEntry) {
    // The parent folder does not exist, so the file can be neither read nor created there.
    listAsEntryOne(folder.file("no such folder/x.dic"));
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    // Opening an entry without a file already gives a message; it is cleared so that the count
    // below covers only the save.
    scripted.messages->shown.clear();
    child<QLineEdit>(editor.get(), "txtTitle")->setText("Renamed");
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdSave"), Qt::LeftButton);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    // Only the beginning is compared, the text with the path filled in, so whatever follows it is
    // left open.
    EXPECT_TRUE(scripted.messages->shown[0].text.startsWith(text("CantWrite").replace('$', folder.file("no such folder/x.dic"))))
        << scripted.messages->shown[0].text.toStdString();
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::None);
    EXPECT_EQ(scripted.messages->shown[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(editor->isVisible());
    // The new title must not reach the list when the file could not be written, or the entry would
    // change without its dictionary.
    EXPECT_EQ(storedName(1), "Mine");
}

TEST_F(EditDicTest, UnreadableFileIsReportedAndCannotBeOverwritten) {
    listAsEntryOne("/proc/self/mem");  // an ordinary file whose reading fails, also for root
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    // The line break after the path shows that a reason follows on its own line. Its wording is
    // not checked here.
    EXPECT_TRUE(scripted.messages->shown[0].text.startsWith(text("CantRead").replace('$', "/proc/self/mem") + '\n'))
        << scripted.messages->shown[0].text.toStdString();
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(child<QPushButton>(editor.get(), "cmdSave")->isEnabled());
}

// A name that starts with a dot is an ordinary file to the editor when the list names it.
TEST_F(EditDicTest, AFileWithAHiddenNameOpensAndSavesLikeAnyOther) {
    QByteArray lines;
    // QByteArray(1, c) makes a one-character array. A plain c + "..." would move the literal's
    // pointer by the character's code instead of joining text. The loop gives 26 pairs, a to z.
    for (char c = 'a'; c <= 'z'; ++c) lines += QByteArray(1, c) + "\r\n.-.-\r\n";
    const QString file = writeDictionary(".hidden.dic", lines);
    listAsEntryOne(file);
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(messages(), QStringList());
    ASSERT_EQ(list(*editor, 0)->count(), 26);
    EXPECT_EQ(list(*editor, 1)->item(25)->text(), ".-.-");

    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdSave"), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    // Nothing was edited, so saving has to give back the same bytes.
    EXPECT_EQ(testing_support::readAll(file), lines);
}

namespace {

// Asks for the file type without opening the path, since opening a pipe for reading waits until a
// writer appears. A path that is gone gives false, so a pipe that was deleted or replaced by a
// normal file is noticed.
bool isFifo(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// The expected reason comes from the system at run time, so it follows the wording and language of
// the machine running the test.
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

// What cannot be read is not replaced: the message says why, and Save, by button or by Enter,
// leaves the file alone.
TEST_F(EditDicTest, AFileThatCannotBeReadIsReportedWithTheReasonAndLeftAlone) {
    struct Case {
        const char* label;
        QString path;
        QString reason;                 // the last line of the message
        std::function<bool()> intact;   // the file is still what it was
    };
    const QByteArray locked = "a\r\n.-\r\n";
    const QString folderPath = folder.file("folder.dic");
    ASSERT_TRUE(QDir().mkdir(folderPath));
    const QString fifoPath = folder.file("pipe.dic");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoPath).constData(), 0600), 0);
    const QString lockedPath = writeDictionary("locked.dic", locked);
    ASSERT_EQ(::chmod(QFile::encodeName(lockedPath).constData(), 0), 0);
    std::vector<Case> cases = {
        {"folder", folderPath, systemText(EISDIR), [&] { return QFileInfo(folderPath).isDir(); }},
        {"pipe", fifoPath, text("NotAFile"), [&] { return isFifo(fifoPath); }},
    };
    // Root reads a file without permissions all the same.
    if (::geteuid() != 0) {
        cases.push_back({"no permission", lockedPath, systemText(EACCES), [&] {
                             ::chmod(QFile::encodeName(lockedPath).constData(), 0600);
                             return testing_support::readAll(lockedPath) == locked;
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scripted.messages->shown.clear();
        listAsEntryOne(c.path);
        const auto editor = open(1);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(messages(), QStringList{text("CantRead").replace('$', c.path) + '\n' + c.reason});
        EXPECT_EQ(scripted.messages->shown.value(0).icon, MsgIcon::Warning);
        EXPECT_FALSE(child<QPushButton>(editor.get(), "cmdSave")->isEnabled());

        box(*editor, 0)->setText("e");
        box(*editor, 1)->setText(".");
        QTest::mouseClick(child<QPushButton>(editor.get(), "cmdAdd"), Qt::LeftButton);
        child<QLineEdit>(editor.get(), "txtTitle")->setText("Renamed");
        QTest::mouseClick(child<QPushButton>(editor.get(), "cmdSave"), Qt::LeftButton);
        QTest::mouseClick(box(*editor, 0), Qt::LeftButton);
        QTest::keyClick(box(*editor, 0), Qt::Key_Return);
        editor->save();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(c.intact());
        EXPECT_EQ(storedName(1), "Mine");
    }
}

TEST_F(EditDicTest, EveryClickLoadsTheClickedRowAlsoWhenItIsSelectedAlready) {
    listAsEntryOne(writeDictionary("ae.dic", "a\r\n.-\r\ne\r\n.\r\n"));
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    clickRow(list(*editor, 0), 0);
    box(*editor, 0)->setText("x");
    box(*editor, 1)->setText("-..-");
    // The new pair goes to the end although row 0 is selected, giving a, e, x. The boxes still
    // hold "x", so the next click must really load the row again.
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdAdd"), Qt::LeftButton);

    // A Qt list does not signal a change of current row when that row is clicked again, so loading
    // the boxes cannot depend on that signal alone.
    clickRow(list(*editor, 0), 0);  // the row selected before the Add
    EXPECT_EQ(box(*editor, 0)->text(), "a");
    EXPECT_EQ(box(*editor, 1)->text(), ".-");
    box(*editor, 0)->setText("b");
    // Only the left box was changed after the click. Edit takes both boxes, so ".-" in row 0
    // survives only because the click had loaded it.
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdEdit"), Qt::LeftButton);
    EXPECT_EQ(rows(list(*editor, 0)), (QStringList{"b", "e", "x"}));
    EXPECT_EQ(rows(list(*editor, 1)), (QStringList{".-", ".", "-..-"}));

    // The same in the right list, and with the keys.
    box(*editor, 1)->setText("?");
    clickRow(list(*editor, 1), 0);
    EXPECT_EQ(box(*editor, 1)->text(), ".-");
    // Down moves the right list from row 0 to row 1. The left box must follow, and so must the
    // editor's own row number, without any mouse click.
    QTest::keyClick(list(*editor, 1), Qt::Key_Down);
    EXPECT_EQ(box(*editor, 0)->text(), "e");
    EXPECT_EQ(editor->currentRow(), 1);
}

TEST_F(EditDicTest, EnterPressesTheFocusedButtonAndElsewhereSaves) {
    const QString file = writeDictionary("ae.dic", "a\r\n.-\r\n");
    // The list names new.dic and not ae.dic, so any save in this test would create new.dic. The
    // existing file serves as a second check that nothing else is written.
    listAsEntryOne(folder.file("new.dic"));  // no file yet: the Browse button is there
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    pressEnterOn(child<QPushButton>(editor.get(), "cmdSelectF"));  // it has no action
    EXPECT_TRUE(editor->isVisible());
    box(*editor, 0)->setText("e");
    box(*editor, 1)->setText(".");
    pressEnterOn(child<QPushButton>(editor.get(), "cmdAdd"));
    EXPECT_EQ(rows(list(*editor, 0)), QStringList{"e"});
    EXPECT_TRUE(editor->isVisible());
    // Enter on Add put in the row and did no more: had the key also reached Save, the file would
    // exist and the editor would be closed.
    EXPECT_FALSE(QFile::exists(folder.file("new.dic")));
    pressEnterOn(child<QPushButton>(editor.get(), "cmdCancel"));
    EXPECT_FALSE(editor->isVisible());
    // Cancel closes the editor and drops the added row, so there is still no file.
    EXPECT_FALSE(QFile::exists(folder.file("new.dic")));
    EXPECT_EQ(testing_support::readAll(file), QByteArray("a\r\n.-\r\n"));
}

// Files of each line end: read as pairs, a pair changed and one added, saved with the file's
// own line ends.
TEST_F(EditDicTest, ReadsEditsAndSavesFilesOfEveryLineEndInTheirOwnLineEnds) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray saved;
    };
    for (const Case& c : {Case{"LF", "a\n.-\ne\n.\n", "a\n.-\ne\n..\nt\n-\n"},
                          Case{"CR LF", "a\r\n.-\r\ne\r\n.", "a\r\n.-\r\ne\r\n..\r\nt\r\n-\r\n"},
                          Case{"CR", "a\r.-\re\r.\r", "a\r.-\re\r..\rt\r-\r"}}) {
        SCOPED_TRACE(c.name);
        const QString file = writeDictionary("ends.dic", c.bytes);
        listAsEntryOne(file);
        const auto editor = open(1);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(rows(list(*editor, 0)), (QStringList{"a", "e"}));
        EXPECT_EQ(rows(list(*editor, 1)), (QStringList{".-", "."}));
        clickRow(list(*editor, 0), 1);
        box(*editor, 1)->setText("..");
        QTest::mouseClick(child<QPushButton>(editor.get(), "cmdEdit"), Qt::LeftButton);
        box(*editor, 0)->setText("t");
        box(*editor, 1)->setText("-");
        QTest::mouseClick(child<QPushButton>(editor.get(), "cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(editor.get(), "cmdSave"), Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(testing_support::readAll(file), c.saved);
        EXPECT_TRUE(scripted.messages->shown.isEmpty());
    }
}

// A pair added to the file by another program while the editor is open: Save asks, and each
// answer does what it says.
TEST_F(EditDicTest, SaveAsksWhenTheFileWasChangedOnDiskSinceItWasRead) {
    struct Case {
        const char* name;
        ui::MsgAnswer answer;
        QByteArray onDisk;  // after the answer
        QStringList left;   // the editor's rows after it
        bool open;
    };
    const QByteArray outside = "a\r\n.-\r\ne\r\n.\r\n";
    for (const Case& c : {Case{"reload", ui::MsgAnswer::Yes, outside, {"a", "e"}, true},
                          Case{"keep mine", ui::MsgAnswer::No, "a\r\n.-\r\nt\r\n-\r\n", {"a", "t"}, false},
                          Case{"cancel", ui::MsgAnswer::Cancel, outside, {"a", "t"}, true}}) {
        SCOPED_TRACE(c.name);
        scripted.messages->shown.clear();
        const QString file = writeDictionary("shared.dic", "a\r\n.-\r\n");
        listAsEntryOne(file);
        const auto editor = open(1);
        ASSERT_NE(editor, nullptr);
        box(*editor, 0)->setText("t");
        box(*editor, 1)->setText("-");
        QTest::mouseClick(child<QPushButton>(editor.get(), "cmdAdd"), Qt::LeftButton);
        writeDictionary("shared.dic", outside);

        scripted.messages->setNextAnswer(c.answer);
        QTest::mouseClick(child<QPushButton>(editor.get(), "cmdSave"), Qt::LeftButton);
        ASSERT_EQ(scripted.messages->shown.size(), 1);
        EXPECT_EQ(scripted.messages->shown[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(scripted.messages->shown[0].text, text("ChangedOutside").replace('$', file).replace('#', '\n'));
        EXPECT_EQ(testing_support::readAll(file), c.onDisk);
        EXPECT_EQ(rows(list(*editor, 0)), c.left);
        EXPECT_EQ(editor->isVisible(), c.open);
    }
    // After a reload the file is the one read: Save writes without asking.
    scripted.messages->shown.clear();
    writeDictionary("shared.dic", "a\r\n.-\r\n");
    listAsEntryOne(folder.file("shared.dic"));
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    writeDictionary("shared.dic", outside);
    scripted.messages->setNextAnswer(ui::MsgAnswer::Yes);
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdSave"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdSave"), Qt::LeftButton);
    EXPECT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(testing_support::readAll(folder.file("shared.dic")), outside);
}

TEST_F(EditDicTest, TheListsScrollAsOneAndTheSearchBoxFindsAPairByEitherSide) {
    QByteArray lines;
    for (int i = 0; i < 5000; ++i) lines += "w" + QByteArray::number(i) + "\r\nm" + QByteArray::number(i) + "\r\n";
    listAsEntryOne(writeDictionary("big.dic", lines));
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    QScrollBar* left = list(*editor, 0)->verticalScrollBar();
    QScrollBar* right = list(*editor, 1)->verticalScrollBar();
    QWheelEvent wheel(QPointF(5, 5), list(*editor, 1)->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120 * 5),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list(*editor, 1)->viewport(), &wheel);
    ASSERT_GT(right->value(), 0);
    EXPECT_EQ(left->value(), right->value());
    left->setValue(left->maximum());
    EXPECT_EQ(right->value(), right->maximum());

    auto* search = child<QLineEdit>(editor.get(), "txtSearch");
    EXPECT_FALSE(search->accessibleName().isEmpty());
    search->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(search, "M4321");  // the right side, either case
    EXPECT_EQ(list(*editor, 0)->currentRow(), 4321);
    EXPECT_EQ(list(*editor, 1)->currentRow(), 4321);
    EXPECT_EQ(box(*editor, 0)->text(), "w4321");
    EXPECT_TRUE(list(*editor, 0)->visualItemRect(list(*editor, 0)->item(4321)).intersects(list(*editor, 0)->viewport()->rect()));
    EXPECT_EQ(left->value(), right->value());
    search->clear();
    QTest::keyClicks(search, "w12");  // the left side: w12, then w120, ... on Enter
    EXPECT_EQ(list(*editor, 0)->currentRow(), 12);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(list(*editor, 0)->currentRow(), 120);
    EXPECT_TRUE(editor->isVisible()) << "Enter in the search box does not save";
    search->clear();
    QTest::keyClicks(search, "w4999");
    QTest::keyClick(search, Qt::Key_Return);  // the only one: it stays
    EXPECT_EQ(list(*editor, 0)->currentRow(), 4999);
    EXPECT_TRUE(scripted.messages->shown.isEmpty());
}
