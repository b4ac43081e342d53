// The dictionary editor on the real main window, with real dictionary files.
#include "support/DialogFixture.h"

#include "dictionaries/DictionaryEditor.h"
#include "engine/DictionaryEngine.h"
#include "platform/settings/SettingsStore.h"

#include <QLineEdit>
#include <QPushButton>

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
        editor->calledFromLexiport = true;
        editor->dicID = n;
        if (!editor->Load()) return nullptr;
        editor->show();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        return editor;
    }
    void listAsEntryOne(const QString& file) { storeList({{file, "Mine"}}); }
    QListWidget* list(DictionaryEditor& e, int side) { return child<QListWidget>(&e, side == 0 ? "lstDic0" : "lstDic1"); }
    QLineEdit* box(DictionaryEditor& e, int side) { return child<QLineEdit>(&e, side == 0 ? "txtEdit0" : "txtEdit1"); }
};

TEST_F(EditDicTest, ShowsAnOddLineFileAsStoredAndSavesTwoLinesARowInItsEncoding) {
    // Windows-1251, as the Windows program writes it: "я" is the single byte 0xFF.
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

    DictionaryEngine engine;
    engine.clear();
    EXPECT_EQ(engine.load(file), std::nullopt);
    EXPECT_EQ(engine.pairCount, 2);
    EXPECT_EQ(engine.leftSides.value(2), "Я");
}

TEST_F(EditDicTest, MissingFileKeyGivesTwoMessagesAndNoEditor) {
    EXPECT_EQ(open(5), nullptr);
    ASSERT_EQ(scripted.messages->shown.size(), 2);
    EXPECT_EQ(scripted.messages->shown[0].text, "Ошибка в реестре. Словарь №5 неизвестен.");
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(scripted.messages->shown[1].text,
              "Нарушена стабильность работы Tappograph, ибо произошла ошибка.\nСохраните данные и перезапустите "
              "Tappograph.\n\nЕсли ошибка повторится, переустановите программу.");
    EXPECT_EQ(scripted.messages->shown[1].icon, MsgIcon::Critical);
}

TEST_F(EditDicTest, MissingFileOpensEmptyAndEnterSavesANewFile) {
    const QString file = folder.file("new.dic");
    listAsEntryOne(file);
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].text, "Файл словаря не найден.");
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(list(*editor, 0)->count(), 0);
    EXPECT_FALSE(child<QPushButton>(editor.get(), "cmdSelectF")->isHidden());

    box(*editor, 0)->setText("б");
    QTest::keyClicks(box(*editor, 1), "-...");
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdAdd"), Qt::LeftButton);
    QTest::mouseClick(box(*editor, 0), Qt::LeftButton);
    QTest::keyClick(box(*editor, 0), Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(testing_support::readAll(file), QByteArray("б\r\n-...\r\n"));
}

TEST_F(EditDicTest, CommandsKeepBothListsRowAligned) {
    listAsEntryOne(writeDictionary("ae.dic", "a\r\n.-\r\ne\r\n.\r\n"));
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    auto* cmdDelete = child<QPushButton>(editor.get(), "cmdDelete");
    auto* cmdEdit = child<QPushButton>(editor.get(), "cmdEdit");
    EXPECT_FALSE(cmdDelete->isEnabled());
    EXPECT_FALSE(cmdEdit->isEnabled());

    // Add without clicking a row: at the end; Delete then acts on row 0.
    box(*editor, 0)->setText("t");
    box(*editor, 1)->setText("-");
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdAdd"), Qt::LeftButton);
    QTest::mouseClick(cmdDelete, Qt::LeftButton);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    const ui::MessageRequest& question = scripted.messages->shown[0];
    EXPECT_EQ(question.text, "Вы уверены, что нужно удалить следующую запись в словаре:\na=.-?");
    EXPECT_EQ(question.icon, MsgIcon::Warning);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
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
    EXPECT_EQ(rows(list(*editor, 1)), (QStringList{".", "--"}));

    // Deleting the last row leaves the current row past the end: Edit and Delete do nothing.
    QTest::mouseClick(cmdDelete, Qt::LeftButton);
    EXPECT_EQ(rows(list(*editor, 0)), QStringList{"e"});
    QTest::mouseClick(cmdEdit, Qt::LeftButton);
    QTest::mouseClick(cmdDelete, Qt::LeftButton);
    EXPECT_EQ(scripted.messages->shown.size(), 2);
    EXPECT_EQ(rows(list(*editor, 0)), QStringList{"e"});
    EXPECT_EQ(rows(list(*editor, 1)), QStringList{"."});

    QTest::keyClick(editor.get(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(testing_support::readAll(folder.file("ae.dic")), QByteArray("a\r\n.-\r\ne\r\n.\r\n")) << "Cancel writes nothing";
}

TEST_F(EditDicTest, FailedSaveIsReportedAndKeepsTheEditorAndTheEntry) {
    listAsEntryOne(folder.file("no such folder/x.dic"));
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    scripted.messages->shown.clear();
    child<QLineEdit>(editor.get(), "txtTitle")->setText("Renamed");
    QTest::mouseClick(child<QPushButton>(editor.get(), "cmdSave"), Qt::LeftButton);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_TRUE(scripted.messages->shown[0].text.contains("x.dic")) << scripted.messages->shown[0].text.toStdString();
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::None);
    EXPECT_EQ(scripted.messages->shown[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(storedName(1), "Mine");
}

TEST_F(EditDicTest, UnreadableFileIsReportedAndCannotBeOverwritten) {
    listAsEntryOne("/proc/self/mem");  // an ordinary file whose reading fails, also for root
    const auto editor = open(1);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_TRUE(scripted.messages->shown[0].text.startsWith("Не удалось прочитать файл словаря /proc/self/mem."));
    EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(child<QPushButton>(editor.get(), "cmdSave")->isEnabled());
}
