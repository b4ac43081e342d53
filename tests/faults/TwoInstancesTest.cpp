// Two instances of the program changing the dictionary list: the other one is a helper
// program on the same settings store that changes the list while this one's dictionary windows
// are open.
#include "support/DialogFixture.h"

#include "dictionaries/AddDictionaryDialog.h"
#include "dictionaries/DictionaryEditor.h"
#include "dictionaries/DictionaryManager.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <memory>
#include <vector>

using ui::MsgAnswer;

namespace {

// The starting list of the tests, in stored order. A row in a list widget counts from 0 and a
// stored entry from 1, so "Three" is row 2 but entry 3.
const QStringList Four = {"One", "Two", "Three", "Four"};

// The helper program, started with `arguments` on this test's settings store.
std::unique_ptr<QProcess> startOtherInstance(const QStringList& arguments) {
    // start() does not wait for the program, so two helpers can run side by side. The unique_ptr
    // owns the process, and destroying a QProcess kills a program that still runs, so a test that
    // ends early leaves no helper behind.
    auto other = std::make_unique<QProcess>();
    other->start(QStringLiteral(LIST_CHANGER), arguments);
    return other;
}

// Waits for the helper first, because exit status and exit code mean something only after it has
// ended. A failed ASSERT leaves this function but not the calling test, which goes on with the
// failure recorded.
void expectSucceeded(QProcess& other) {
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
}

}  // namespace

// Gives each test a main window started on the four entries, so that whatever the other instance
// changes comes after this program has begun its work.
class TwoInstancesTest : public DialogTest {
protected:
    // The list is stored before start(), so the window comes up with the four entries. If start-up
    // fails here, the test body is not run.
    void SetUp() override {
        DialogTest::SetUp();
        storeFour();
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    }
    // The dictionaries "One".."Four", their files in the program folder.
    void storeFour() {
        // The looping tests call this again before each case: it rewrites the four files as well
        // as the list, so neither a deleted entry nor a saved edit is carried into the next case.
        QList<std::pair<QString, QString>> entries;
        for (const QString& name : Four) entries.append({writeDictionary(name + ".dic", "a\r\n.-\r\n"), name});
        storeList(entries);
    }
    QString fileOf(const QString& name) { return folder.file(name + ".dic"); }
    // Runs the other instance to its end.
    void otherInstance(const QStringList& arguments) { expectSucceeded(*startOtherInstance(arguments)); }
    // The names of entries 1..count as stored now.
    static QStringList storedNames() {
        // Reads the store anew at each call, so the result includes what the other instance wrote.
        // A count that is no number becomes 0 and gives an empty list.
        QStringList names;
        for (int n = 1; n <= storedCount().toInt(); ++n) names.append(storedName(n));
        return names;
    }
    template <class Dialog>
    static void showAndWait(Dialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
};

TEST_F(TwoInstancesTest, AnInstallKeepsTheEntryTheOtherInstanceInstalledMeanwhile) {
    AddDictionaryDialog dialog(win());
    dialog.load();
    showAndWait(dialog);
    otherInstance({"append", folder.file("other.dic"), "Other's"});

    child<QLineEdit>(&dialog, "txtFiNa")->setText(folder.file("mine.dic"));
    child<QLineEdit>(&dialog, "txtTitle")->setText("Mine");
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdGo"), Qt::LeftButton);

    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(storedNames(), Four + QStringList({"Other's", "Mine"}));
    EXPECT_EQ(storedFile(5), folder.file("other.dic"));
    EXPECT_EQ(storedFile(6), folder.file("mine.dic"));
}

// The manager acts on the entry the user chose, wherever the other instance has moved it.
TEST_F(TwoInstancesTest, TheManagerActsOnTheChosenEntryAsTheListIsStoredNow) {
    enum class Act { Delete, MoveUp, Edit };
    struct Case {
        const char* label;
        int row;                   // the entry chosen in the list
        QStringList otherDeletes;  // what the other instance deletes then
        Act act;
        QStringList left;          // the stored list afterwards
        QString gone;              // the name the message says is gone ("": no message)
    };
    const std::vector<Case> cases = {
        {"delete after an earlier entry went", 2, {"One"}, Act::Delete, {"Two", "Four"}, ""},
        {"delete of an entry that went already", 2, {"Three"}, Act::Delete, {"One", "Two", "Four"}, "Three"},
        {"move up after an earlier entry went", 3, {"One"}, Act::MoveUp, {"Two", "Four", "Three"}, ""},
        {"move up of an entry that went already", 3, {"Four"}, Act::MoveUp, {"One", "Two", "Three"}, "Four"},
        {"edit of an entry that went already", 2, {"Three"}, Act::Edit, {"One", "Two", "Four"}, "Three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        storeFour();
        scripted.messages->shown.clear();
        DictionaryManager manager(win());
        ASSERT_TRUE(manager.load());
        showAndWait(manager);
        auto* list = child<QListWidget>(&manager, "lstDics");
        clickRow(list, c.row);
        for (const QString& name : c.otherDeletes) otherInstance({"delete", fileOf(name), name});

        QStringList said;
        if (c.act == Act::Delete) {
            scripted.messages->setNextAnswer(MsgAnswer::Yes);
            QTest::mouseClick(child<QToolButton>(&manager, "cmdDelete"), Qt::LeftButton);
            said.append(ui::textOrEmpty(win(), "DelAsk", "frmDicMan").replace('$', Four[c.row]));
        } else if (c.act == Act::MoveUp) {
            QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
        } else {
            QTest::mouseClick(child<QToolButton>(&manager, "cmdEdit"), Qt::LeftButton);  // no editor opens
        }

        EXPECT_EQ(storedNames(), c.left);
        EXPECT_EQ(rows(list), c.left) << "the manager shows the stored list";
        if (!c.gone.isEmpty()) said.append(ui::textOrEmpty(win(), "EntryGone", "frmDicMan").replace('$', c.gone));
        EXPECT_EQ(messages(), said);
        manager.close();
    }
}

// The editor, opened for "Two", saves while the other instance deletes an entry.
TEST_F(TwoInstancesTest, TheEditorRenamesItsEntryWhereverTheOtherInstanceMovedIt) {
    struct Case {
        const char* label;
        QString otherDeletes;
        QStringList left;  // the stored list afterwards
        bool gone;         // the editor says its entry is gone
    };
    for (const Case& c : {Case{"an earlier entry went", "One", {"Second", "Three", "Four"}, false},
                          Case{"its own entry went", "Two", {"One", "Three", "Four"}, true}}) {
        SCOPED_TRACE(c.label);
        storeFour();
        scripted.messages->shown.clear();
        DictionaryManager manager(win());
        ASSERT_TRUE(manager.load());
        showAndWait(manager);
        clickRow(child<QListWidget>(&manager, "lstDics"), 1);
        modal.when<DictionaryEditor>([&](DictionaryEditor& editor) {
            otherInstance({"delete", fileOf(c.otherDeletes), c.otherDeletes});
            child<QLineEdit>(&editor, "txtTitle")->setText("Second");
            child<QLineEdit>(&editor, "txtEdit0")->setText("e");
            child<QLineEdit>(&editor, "txtEdit1")->setText(".");
            QTest::mouseClick(child<QPushButton>(&editor, "cmdAdd"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(&editor, "cmdSave"), Qt::LeftButton);
            EXPECT_FALSE(editor.isVisible());
        });
        QTest::mouseClick(child<QToolButton>(&manager, "cmdEdit"), Qt::LeftButton);

        EXPECT_EQ(messages(), c.gone ? QStringList{ui::textOrEmpty(win(), "EntryGone", "frmEditDic").replace('$', "Two")}
                                     : QStringList());
        EXPECT_EQ(storedNames(), c.left);
        for (int n = 1; n <= int(c.left.size()); ++n) {
            EXPECT_EQ(storedFile(n), fileOf(c.left[n - 1] == "Second" ? "Two" : c.left[n - 1])) << n;
        }
        EXPECT_EQ(rows(child<QListWidget>(&manager, "lstDics")), c.left);
        EXPECT_EQ(testing_support::readAll(fileOf("Two")), QByteArray("a\r\n.-\r\ne\r\n.\r\n")) << "the file is saved";
        manager.close();
    }
}

TEST_F(TwoInstancesTest, TwoInstancesAddingAtOnceKeepEveryEntry) {
    constexpr int kEach = 20;
    // Both helpers are started before either is waited for, so that their writes can overlap.
    const std::unique_ptr<QProcess> first = startOtherInstance({"append-many", "first", QString::number(kEach)});
    const std::unique_ptr<QProcess> second = startOtherInstance({"append-many", "second", QString::number(kEach)});
    expectSucceeded(*first);
    expectSucceeded(*second);

    QStringList expected = Four;
    for (int n = 1; n <= kEach; ++n) expected << QStringLiteral("first%1").arg(n) << QStringLiteral("second%1").arg(n);
    // How the two helpers' entries interleave differs from run to run. So the number is checked
    // first, 4 + 2 * 20 = 44, then the old four in their order, and the rest only after sorting
    // both lists. A lost or doubled entry fails one of these checks.
    QStringList names = storedNames();
    ASSERT_EQ(names.size(), expected.size()) << names.join(", ").toStdString();
    EXPECT_EQ(names.mid(0, 4), Four);
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    // Name and file of an entry must come from the same write: the entry "first7" has to hold
    // "/first7.dic", not the file of the other helper's entry.
    for (int n = 5; n <= int(expected.size()); ++n) EXPECT_EQ(storedFile(n), "/" + storedName(n) + ".dic") << n;
}

// An instance that keeps the list locked past the wait is reported and nothing is written; one
// that was killed while holding it keeps nobody out.
TEST_F(TwoInstancesTest, AListLockedTooLongIsReportedAndAKilledHolderBlocksNothing) {
    const std::unique_ptr<QProcess> holder = startOtherInstance({"hold", "60000"});
    ASSERT_TRUE(holder->waitForReadyRead(30000));
    ASSERT_EQ(holder->readAllStandardOutput(), "held\n");
    AddDictionaryDialog dialog(win());
    dialog.load();
    showAndWait(dialog);
    child<QLineEdit>(&dialog, "txtFiNa")->setText(folder.file("mine.dic"));
    child<QLineEdit>(&dialog, "txtTitle")->setText("Mine");

    QTest::mouseClick(child<QPushButton>(&dialog, "cmdGo"), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{ui::textOrEmpty(win(), "ListBusy", "frmAddDic")});
    EXPECT_FALSE(messages().value(0).isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(storedNames(), Four);

    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(30000));
    QTest::mouseClick(child<QPushButton>(&dialog, "cmdGo"), Qt::LeftButton);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(storedNames(), Four + QStringList("Mine"));
}
