// The dictionary manager, opened from the main window as a user opens it.
#include "support/DialogFixture.h"

#include "platform/ui/LinkLabel.h"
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

#include <functional>

using ui::MsgAnswer;
using ui::MsgButtons;
using ui::MsgIcon;

namespace {

QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts.append(box->itemText(i));
    return texts;
}

}  // namespace

class DicManTest : public DialogTest {
protected:
    // Four dictionaries "One".."Four", with their files in the program folder.
    void storeFour() {
        QList<std::pair<QString, QString>> entries;
        for (const char* name : {"One", "Two", "Three", "Four"}) {
            entries.append({writeDictionary(QString::fromLatin1(name) + ".dic", "a\r\n.-\r\n"), QString::fromLatin1(name)});
        }
        storeList(entries);
    }
    // Installs a dictionary through the add dialog, from inside the open manager.
    void installThroughAddDialog(DictionaryManager& manager, const QString& file, const QString& name) {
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
        ASSERT_EQ(scripted.messages->shown.size(), 2);
        EXPECT_EQ(scripted.messages->shown[0].text, ui::textOrEmpty(win(), "YouMustSelect", "frmDicMan"));
        EXPECT_EQ(scripted.messages->shown[1].text, ui::textOrEmpty(win(), "NothingToDel", "frmDicMan"));
        for (const ui::MessageRequest& box : scripted.messages->shown) EXPECT_EQ(box.icon, MsgIcon::Warning);

        installThroughAddDialog(manager, folder.file("new.dic"), "New");
        EXPECT_EQ(rows(lstDics), QStringList{"New"});
        QTest::mouseClick(child<QPushButton>(&manager, "cmdExit"), Qt::LeftButton);
    });
    QTest::mouseClick(widget<QToolButton>("cmdDic"), Qt::LeftButton);
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), QStringList{"New"}) << "Exit refills the selector";
    EXPECT_EQ(widget<QComboBox>("cmbDic")->currentIndex(), 0);
}

TEST_F(DicManTest, DeleteAsksWithTheNameAndRenumbersTheLaterEntries) {
    storeFour();
    const QString threeFile = storedFile(3), fourFile = storedFile(4);
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<DictionaryManager>([&](DictionaryManager& manager) {
        auto* lstDics = child<QListWidget>(&manager, "lstDics");
        clickRow(lstDics, 1);
        scripted.messages->setNextAnswer(MsgAnswer::No);
        QTest::mouseClick(child<QToolButton>(&manager, "cmdDelete"), Qt::LeftButton);
        EXPECT_EQ(storedCount(), "4") << "No changes nothing";

        clickRow(lstDics, 1);
        scripted.messages->setNextAnswer(MsgAnswer::Yes);
        QTest::mouseClick(child<QToolButton>(&manager, "cmdDelete"), Qt::LeftButton);
        EXPECT_EQ(rows(lstDics), (QStringList{"One", "Three", "Four"}));
        EXPECT_EQ(manager.selectedIndex(), -1);
        manager.close();
    });
    action("mnuDicMan")->trigger();

    ASSERT_EQ(scripted.messages->shown.size(), 2);
    for (const ui::MessageRequest& question : scripted.messages->shown) {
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
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), (QStringList{"One", "Three", "Four"})) << "a delete refills the selector";
    EXPECT_EQ(widget<QComboBox>("cmbDic")->currentIndex(), 0);
}

TEST_F(DicManTest, DeletingTheLastEntryKeepsItsKeysBeyondTheCount) {
    storeFour();
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<DictionaryManager>([&](DictionaryManager& manager) {
        clickRow(child<QListWidget>(&manager, "lstDics"), 3);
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
    QTest::mouseClick(widget<QToolButton>("cmdDic"), Qt::LeftButton);
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), QStringList{"Letter A"});

    modal.when<DictionaryManager>([&](DictionaryManager& manager) { QTest::keyClick(&manager, Qt::Key_Escape); });
    QTest::mouseClick(widget<QToolButton>("cmdDic"), Qt::LeftButton);
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), (QStringList{"Letter A", "Letter B"}));
}

TEST_F(DicManTest, RightClickMenuHidesDeleteAndEditsTheEntrySelectedBefore) {
    storeFour();
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<DictionaryManager>([&](DictionaryManager& manager) {
        auto* lstDics = child<QListWidget>(&manager, "lstDics");
        clickRow(lstDics, 2);
        clickRow(lstDics, 0, Qt::RightButton);
        EXPECT_EQ(manager.selectedIndex(), 2) << "the right button does not select";

        auto* menu = child<QMenu>(&manager, "mnuContext");
        EXPECT_TRUE(menu->isVisible());
        auto* mnuDelDic = child<QAction>(menu, "mnuDelDic");
        EXPECT_FALSE(mnuDelDic->isVisible());
        EXPECT_EQ(child<QAction>(menu, "mnuEditDic")->text(), ui::textOrEmpty(win(), "mnuEditDic", "frmDicMan"));
        EXPECT_EQ(child<QAction>(menu, "mnuEditDic")->text(), "&Edit Dictionary...");
        menu->hide();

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
        const QPoint two = lstDics->visualItemRect(lstDics->item(1)).center();
        QTest::mouseClick(lstDics->viewport(), Qt::LeftButton, {}, two);
        QTest::mouseDClick(lstDics->viewport(), Qt::LeftButton, {}, two);
        manager.close();
    });
    action("mnuDicMan")->trigger();
    EXPECT_TRUE(scripted.messages->shown.isEmpty()) << scripted.messages->texts().join('|').toStdString();
}

TEST_F(DicManTest, EnterPressesTheFocusedButton) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<DictionaryManager>([&](DictionaryManager& manager) {
        pressEnterOn(child<QToolButton>(&manager, "cmdEdit"));
        EXPECT_EQ(messages(), QStringList{ui::textOrEmpty(win(), "YouMustSelect", "frmDicMan")});
        installThroughAddDialog(manager, folder.file("b.dic"), "Letter B");
        pressEnterOn(child<QPushButton>(&manager, "cmdExit"));
        EXPECT_FALSE(manager.isVisible());
    });
    action("mnuDicMan")->trigger();
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), (QStringList{"Letter A", "Letter B"})) << "Exit refilled the selector";
}

class DicManChoiceTest : public DicManTest {
protected:
    // Three dictionaries that read the letter A each as their own code.
    void SetUp() override {
        DicManTest::SetUp();
        storeList({{writeDictionary("one.dic", "A\r\n-1-\r\n"), "One"},
                   {writeDictionary("two.dic", "A\r\n-2-\r\n"), "Two"},
                   {writeDictionary("three.dic", "A\r\n-3-\r\n"), "Three"}});
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        typeInto(top(), "a");
    }
    void choose(int index) {
        auto* selector = widget<QComboBox>("cmbDic");
        selector->setCurrentIndex(index);
        emit selector->activated(index);  // as the user's pick
    }
    // Runs `act` in the manager, then leaves it with Exit.
    void inManager(const std::function<void(DictionaryManager&, QListWidget*)>& act) {
        modal.when<DictionaryManager>([&](DictionaryManager& manager) {
            act(manager, child<QListWidget>(&manager, "lstDics"));
            QTest::mouseClick(child<QPushButton>(&manager, "cmdExit"), Qt::LeftButton);
        });
        action("mnuDicMan")->trigger();
    }
    QString chosen() { return widget<QComboBox>("cmbDic")->currentText(); }
    void deleteRow(QListWidget* list, DictionaryManager& manager, int row) {
        clickRow(list, row);
        scripted.messages->setNextAnswer(MsgAnswer::Yes);
        QTest::mouseClick(child<QToolButton>(&manager, "cmdDelete"), Qt::LeftButton);
    }
};

TEST_F(DicManChoiceTest, ClosingKeepsTheChoiceWhileItsEntryExistsElseTakesEntryOneAndConverts) {
    choose(2);
    ASSERT_EQ(bottom()->toPlainText(), "-3-");
    inManager([&](DictionaryManager& manager, QListWidget* list) { deleteRow(list, manager, 0); });
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), (QStringList{"Two", "Three"}));
    EXPECT_EQ(chosen(), "Three");
    EXPECT_EQ(bottom()->toPlainText(), "-3-");

    inManager([&](DictionaryManager& manager, QListWidget* list) { deleteRow(list, manager, 1); });
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), QStringList{"Two"});
    EXPECT_EQ(chosen(), "Two");
    EXPECT_EQ(bottom()->toPlainText(), "-2-") << "converted again with the new choice";
}

TEST_F(DicManChoiceTest, MoveUpAndDownReorderTheListAndTheChoiceFollows) {
    choose(2);
    inManager([&](DictionaryManager& manager, QListWidget* list) {
        clickRow(list, 2);
        QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
        EXPECT_EQ(rows(list), (QStringList{"One", "Three", "Two"}));
        EXPECT_EQ(manager.selectedIndex(), 1);
        QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
        QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);  // at the top already
        EXPECT_EQ(rows(list), (QStringList{"Three", "One", "Two"}));
        EXPECT_EQ(manager.selectedIndex(), 0);

        auto* menu = child<QMenu>(&manager, "mnuContext");
        child<QAction>(menu, "mnuMoveDown")->trigger();
        EXPECT_EQ(rows(list), (QStringList{"One", "Three", "Two"}));
        clickRow(list, 2);
        child<QAction>(menu, "mnuMoveDown")->trigger();  // at the bottom already
        child<QAction>(menu, "mnuMoveUp")->trigger();
        EXPECT_EQ(rows(list), (QStringList{"One", "Two", "Three"}));
        clickRow(list, 1);
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(rows(list), (QStringList{"One", "Three", "Two"}));
    });
    EXPECT_EQ(storedName(2), "Three");
    EXPECT_EQ(storedFile(2), folder.file("three.dic"));
    EXPECT_EQ(storedName(3), "Two");
    EXPECT_EQ(storedFile(3), folder.file("two.dic"));
    EXPECT_EQ(storedCount(), "3");
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), (QStringList{"One", "Three", "Two"}));
    EXPECT_EQ(chosen(), "Three");
    EXPECT_EQ(bottom()->toPlainText(), "-3-");
}

TEST_F(DicManChoiceTest, ANameChangedInTheEditorShowsInTheListAtOnce) {
    inManager([&](DictionaryManager& manager, QListWidget* list) {
        clickRow(list, 1);
        modal.when<DictionaryEditor>([&](DictionaryEditor& editor) {
            child<QLineEdit>(&editor, "txtTitle")->setText("Second");
            QTest::mouseClick(child<QPushButton>(&editor, "cmdSave"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QToolButton>(&manager, "cmdEdit"), Qt::LeftButton);
        EXPECT_EQ(rows(list), (QStringList{"One", "Second", "Three"}));
        EXPECT_EQ(manager.selectedIndex(), 1);
    });
    EXPECT_EQ(items(widget<QComboBox>("cmbDic")), (QStringList{"One", "Second", "Three"}));
}
