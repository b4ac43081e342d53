// The dictionary manager, opened from the main window as a user opens it.
#include "support/DialogFixture.h"

#include "dictionaries/LinkLabel.h"
#include "dictionaries/AddDictionaryDialog.h"
#include "dictionaries/DictionaryManager.h"
#include "dictionaries/DictionaryEditor.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using ui::MsgAnswer;
using ui::MsgButtons;
using ui::MsgIcon;

namespace {

// Copies out the selector's entries in display order, so that one expectation can compare the
// whole list, order and length included.
QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts.append(box->itemText(i));
    return texts;
}

}  // namespace

// A dialog opens inside the click or trigger that asks for it, so these tests register a script
// with modal.when first and then act. Lines after the click run once the dialog has closed again.
class DicManTest : public DialogTest {
protected:
    // Four dictionaries "One".."Four", with their files in the program folder.
    void storeFour() {
        // The order of the names fixes the numbers in the store: "One" becomes entry 1 and list
        // row 0, "Four" entry 4 and row 3. The files all hold the same single pair, so entries are
        // told apart by file and title.
        QList<std::pair<QString, QString>> entries;
        for (const char* name : {"One", "Two", "Three", "Four"}) {
            entries.append({writeDictionary(QString::fromLatin1(name) + ".dic", "a\r\n.-\r\n"), QString::fromLatin1(name)});
        }
        storeList(entries);
    }
    // Installs a dictionary through the add dialog, from inside the open manager.
    void installThroughAddDialog(DictionaryManager& manager, const QString& file, const QString& name) {
        // Has to be registered before the click on the link below, because that click opens the
        // add dialog on top of the manager, whose own script is still running at that moment.
        modal.when<AddDictionaryDialog>([&](AddDictionaryDialog& add) {
            child<QLineEdit>(&add, "txtFiNa")->setText(file);
            child<QLineEdit>(&add, "txtTitle")->setText(name);
            QTest::mouseClick(child<QPushButton>(&add, "cmdGo"), Qt::LeftButton);
        });
        QTest::mouseClick(child<LinkLabel>(&manager, "lnkInstall"), Qt::LeftButton);
    }
};

TEST_F(DicManTest, EmptyListReportsNothingSelectedAndAddListsTheNewEntry) {
    storeList({});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<DictionaryManager>([&](DictionaryManager& manager) {
        EXPECT_EQ(manager.windowTitle(), ui::textOrEmpty(win(), "Title", "frmdicman"));
        EXPECT_EQ(child<QPushButton>(&manager, "cmdExit")->text(), ui::textOrEmpty(win(), "cmdExit", "frmdicman"));
        EXPECT_EQ(child<QToolButton>(&manager, "cmdEdit")->toolTip(), ui::textOrEmpty(win(), "cmdEdit", "frmdicman"));
        auto* lstDics = child<QListWidget>(&manager, "lstDics");
        EXPECT_EQ(lstDics->count(), 0);

        QTest::mouseClick(child<QToolButton>(&manager, "cmdEdit"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(&manager, "cmdDelete"), Qt::LeftButton);
        // The two texts below are read by index, so the count is asserted first. A failed ASSERT
        // here leaves just the lambda, not the test.
        ASSERT_EQ(scripted.messages->shown.size(), 2);
        EXPECT_EQ(scripted.messages->shown[0].text, ui::textOrEmpty(win(), "YouMustSelect", "frmDicMan"));
        EXPECT_EQ(scripted.messages->shown[1].text, ui::textOrEmpty(win(), "NothingToDel", "frmDicMan"));
        for (const ui::MessageRequest& box : scripted.messages->shown) EXPECT_EQ(box.icon, MsgIcon::Warning);

        installThroughAddDialog(manager, folder.file("new.dic"), "New");
        EXPECT_EQ(rows(lstDics), QStringList{"New"});
        QTest::mouseClick(child<QPushButton>(&manager, "cmdExit"), Qt::LeftButton);
    });
    // The script above runs within this click. Exit has closed the manager by the time the
    // selector is checked.
    QTest::mouseClick(widget<QToolButton>("cmdDic"), Qt::LeftButton);
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), QStringList{"New"}) << "Exit refills the selector";
    EXPECT_EQ(widget<QComboBox>("cmbDic")->currentIndex(), 0);
}

TEST_F(DicManTest, DeleteAsksWithTheNameAndRenumbersTheLaterEntries) {
    storeFour();
    // Read before anything is deleted, since the check at the end is that these same files have
    // moved along with their names, from 3 to 2 and from 4 to 3.
    const QString threeFile = storedFile(3), fourFile = storedFile(4);
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<DictionaryManager>([&](DictionaryManager& manager) {
        auto* lstDics = child<QListWidget>(&manager, "lstDics");
        // Rows count from 0 and stored entries from 1, so row 1 is entry 2, "Two".
        clickRow(lstDics, 1);
        // The answer must be set before the click, because the question is asked and answered
        // inside it.
        scripted.messages->setNextAnswer(MsgAnswer::No);
        QTest::mouseClick(child<QToolButton>(&manager, "cmdDelete"), Qt::LeftButton);
        EXPECT_EQ(storedCount(), "4") << "No changes nothing";

        // Selecting the row again keeps the second attempt independent of what the refused one did
        // to the selection.
        clickRow(lstDics, 1);
        scripted.messages->setNextAnswer(MsgAnswer::Yes);
        QTest::mouseClick(child<QToolButton>(&manager, "cmdDelete"), Qt::LeftButton);
        EXPECT_EQ(rows(lstDics), (QStringList{"One", "Three", "Four"}));
        // -1 stands for no selection: the entry that moves up into the freed row is not selected
        // in its place.
        EXPECT_EQ(manager.selectedIndex(), -1);
        manager.close();
    });
    action("mnuDicMan")->trigger();

    ASSERT_EQ(scripted.messages->shown.size(), 2);
    for (const ui::MessageRequest& question : scripted.messages->shown) {
        // The message text holds a '$' where the dictionary's name goes. Both questions, the
        // refused and the accepted one, must name "Two".
        EXPECT_EQ(question.text, ui::textOrEmpty(win(), "DelAsk", "frmDicMan").replace('$', "Two"));
        EXPECT_EQ(question.icon, MsgIcon::Warning);
        EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    }
    EXPECT_EQ(storedCount(), "3");
    EXPECT_EQ(storedName(2), "Three");
    EXPECT_EQ(storedFile(2), threeFile);
    EXPECT_EQ(storedName(3), "Four");
    EXPECT_EQ(storedFile(3), fourFile);
    EXPECT_EQ(storedFile(4), "<none>");
    EXPECT_EQ(storedName(4), "<none>");
    EXPECT_TRUE(QFile::exists(folder.file("Two.dic"))) << "the file of the deleted entry stays";
    // The manager was shut with close(), which by itself leaves the selector alone (see
    // EscRefillsTheSelectorButTheCloseBoxDoesNot), so this refill comes from the delete.
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), (QStringList{"One", "Three", "Four"})) << "a delete refills the selector";
    EXPECT_EQ(widget<QComboBox>("cmbDic")->currentIndex(), 0);
}

// With no later entry to move down, the count drops from 4 to 3 while D4name and D4file stay in
// the settings. Code that reads the list must therefore stop at DCount and not go on until a key
// is missing.
TEST_F(DicManTest, DeletingTheLastEntryKeepsItsKeysBeyondTheCount) {
    storeFour();
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<DictionaryManager>([&](DictionaryManager& manager) {
        clickRow(child<QListWidget>(&manager, "lstDics"), 3);
        // No answer is scripted for the question, and the deletion still goes through.
        QTest::mouseClick(child<QToolButton>(&manager, "cmdDelete"), Qt::LeftButton);
        manager.close();
    });
    action("mnuDicMan")->trigger();
    EXPECT_EQ(storedCount(), "3");
    EXPECT_EQ(storedName(4), "Four");
    EXPECT_NE(storedFile(4), "<none>");
}

TEST_F(DicManTest, EscRefillsTheSelectorButTheCloseBoxDoesNot) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<DictionaryManager>([&](DictionaryManager& manager) {
        installThroughAddDialog(manager, folder.file("b.dic"), "Letter B");
        manager.close();  // the title-bar close button
    });
    // The new entry is already stored at this point, but the selector still shows the old list.
    QTest::mouseClick(widget<QToolButton>("cmdDic"), Qt::LeftButton);
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), QStringList{"Letter A"});

    // Nothing is changed in this second visit. "Letter B" appears because leaving with Esc reads
    // the stored list again.
    modal.when<DictionaryManager>([&](DictionaryManager& manager) { QTest::keyClick(&manager, Qt::Key_Escape); });
    QTest::mouseClick(widget<QToolButton>("cmdDic"), Qt::LeftButton);
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), (QStringList{"Letter A", "Letter B"}));
}

TEST_F(DicManTest, RightClickMenuHidesDeleteAndEditsTheEntrySelectedBefore) {
    storeFour();
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<DictionaryManager>([&](DictionaryManager& manager) {
        auto* lstDics = child<QListWidget>(&manager, "lstDics");
        // The left click selects row 2, and the right click on row 0 then opens the menu without
        // moving that selection. The menu's edit command therefore works on "Three", not on the
        // row under the pointer.
        clickRow(lstDics, 2);
        clickRow(lstDics, 0, Qt::RightButton);
        EXPECT_EQ(manager.selectedIndex(), 2) << "the right button does not select";

        auto* menu = child<QMenu>(&manager, "mnuContext");
        EXPECT_TRUE(menu->isVisible());
        auto* mnuDelDic = child<QAction>(menu, "mnuDelDic");
        EXPECT_FALSE(mnuDelDic->isVisible());
        EXPECT_EQ(child<QAction>(menu, "mnuEditDic")->text(), "&Правка словаря...");
        // The action is triggered directly further down, which does not close a popup as a user's
        // click on it would.
        menu->hide();

        // The editor opens from within the manager's script, so its own script is nested here.
        // dicID is the selected row plus one: row 2 gives 3.
        modal.when<DictionaryEditor>([&](DictionaryEditor& editor) {
            EXPECT_EQ(editor.dicID, 3);
            EXPECT_EQ(child<QLineEdit>(&editor, "txtTitle")->text(), "Three");
            editor.close();
        });
        child<QAction>(menu, "mnuEditDic")->trigger();

        // A double-click edits the entry under it.
        modal.when<DictionaryEditor>([&](DictionaryEditor& editor) {
            EXPECT_EQ(editor.dicID, 2);
            editor.close();
        });
        // Row 1 is "Two", so dicID must be 2. The selection was on row 2 until now, which shows
        // that the double-click goes by the entry under the pointer.
        const QPoint two = lstDics->visualItemRect(lstDics->item(1)).center();
        QTest::mouseClick(lstDics->viewport(), Qt::LeftButton, {}, two);
        QTest::mouseDClick(lstDics->viewport(), Qt::LeftButton, {}, two);
        manager.close();
    });
    action("mnuDicMan")->trigger();
    // Closing the editor twice without a change must not raise a question. If one came up, its
    // text is printed.
    EXPECT_TRUE(scripted.messages->shown.isEmpty()) << scripted.messages->texts().join('|').toStdString();
}
