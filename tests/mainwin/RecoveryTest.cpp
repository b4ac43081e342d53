// Recovery after a crash: a window with unsaved text keeps a copy of both panes, the next start
// offers what a killed or crashed window left, and a save, a normal close or a declined offer
// removes the copy.
#include "support/MainWindowFixture.h"

#include "documents/RecoveryStore.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <csignal>

using testing_support::readAll;
using ui::MsgAnswer;

namespace {

class RecoveryTest : public MainWindowTest {
protected:
    QStringList copies() const {
        return QDir(documents::RecoveryStore::userFolder()).entryList({"*.recovery"}, QDir::Files);
    }
    // Lets the window's recovery timer go off now rather than after the user's pause.
    void keepCopyNow() {
        auto* timer = win().findChild<QTimer*>("tmrRecovery");
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(timer->isActive()) << "a copy is due after the edit";
        timer->start(0);
        QTRY_COMPARE(copies().size(), 1);
    }
    // The window ends as in a crash: nothing of its own removes the copy.
    void crash() {
        window->hide();
        window.reset();
    }
    QString offer(const QString& name) {
        return ui::textOrEmpty(win(), "RecoverAsk", "frmMain").replace('$', name);
    }
    static QString shown(const ui::TextPane* pane) {
        return pane->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
    }
};

}  // namespace

TEST_F(RecoveryTest, AKilledWindowsUnsavedTextIsOfferedAtTheNextStartAndRestoredExactly) {
    QProcess killed;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();  // this test's folders
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    killed.setProcessEnvironment(environment);
    killed.start(QStringLiteral(UNSAVED_WINDOW), {folder.path(), "a a\nab"});
    QByteArray printed;
    while (printed.count('\n') < 2 && killed.waitForReadyRead(30000)) printed += killed.readAllStandardOutput();
    const QList<QByteArray> panes = printed.split('\n');
    ASSERT_GE(panes.size(), 2) << killed.readAllStandardError().toStdString();
    ::kill(pid_t(killed.processId()), SIGKILL);
    ASSERT_TRUE(killed.waitForFinished(10000));
    ASSERT_EQ(copies().size(), 1);
    const QString killedCopy = copies()[0];

    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_EQ(scripted.messages->shown[0].text, offer(ui::textOrEmpty(win(), "UntitledFile", "frmMain")));
    EXPECT_EQ(scripted.messages->shown[0].buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(shown(top()), QString::fromUtf8(QByteArray::fromHex(panes[0])));
    EXPECT_EQ(shown(bottom()), QString::fromUtf8(QByteArray::fromHex(panes[1])));
    EXPECT_EQ(shown(top()), "A A\nAB");
    EXPECT_TRUE(win().isDocumentChanged());
    EXPECT_EQ(copies().size(), 1) << "the restored text is kept again, as this window's own";
    EXPECT_NE(copies(), QStringList{QFileInfo(killedCopy).fileName()});
}

// A document in the code page with CR LF, changed, the window gone: the restored document is
// that file, in its form, with both panes exactly as they were, and Save writes it there.
TEST_F(RecoveryTest, ARestoredDocumentIsItsFileWithItsFormAndBothPanesAsTheyWere) {
    const QString path = folder.write("письмо.txt", "\xC0\r\n");  // "А" in Windows-1251
    ASSERT_EQ(start(path), MainWindow::StartOutcome::Show);
    top()->moveCursor(QTextCursor::End);
    typeInto(top(), QStringLiteral(" a\u00A0a"));
    const QString topText = shown(top());
    const QString bottomText = shown(bottom());
    keepCopyNow();
    crash();

    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_EQ(messages(), QStringList{offer(path)});
    EXPECT_EQ(shown(top()), topText);
    EXPECT_EQ(shown(bottom()), bottomText);
    EXPECT_EQ(win().documentName(), path);
    EXPECT_EQ(win().activePane(), top());
    EXPECT_TRUE(win().windowTitle().contains(path));

    action("mnuFileSave")->trigger();
    EXPECT_EQ(readAll(path), "\xC0\r\n A\xA0" "A") << "in its own encoding and line ends";
    EXPECT_EQ(copies(), QStringList{}) << "a save removes the copy";
}

TEST_F(RecoveryTest, ADeclinedOfferANormalCloseAndNewRemoveTheCopy) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"declined at the next start",
         [this] {
             crash();
             scripted.messages->setNextAnswer(MsgAnswer::No);
             ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
             EXPECT_EQ(messages().size(), 1);
             EXPECT_EQ(top()->toPlainText(), "");
         }},
        {"closed without saving",
         [this] {
             scripted.messages->setNextAnswer(MsgAnswer::No);  // to saving the changes
             win().close();
         }},
        {"New without saving",
         [this] {
             scripted.messages->setNextAnswer(MsgAnswer::No);
             action("mnuFileNew")->trigger();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        typeInto(top(), "a");
        keepCopyNow();
        scripted.messages->shown.clear();
        c.end();
        EXPECT_EQ(copies(), QStringList{});
        crash();
        scripted.messages->shown.clear();
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        EXPECT_EQ(messages(), QStringList{}) << "nothing is offered at the next start";
        crash();
    }
}

TEST_F(RecoveryTest, TheCopyOfAWindowThatStillRunsIsNotOffered) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "a");
    keepCopyNow();
    MainWindow second(folder.path(), scripted.services());
    scripted.messages->shown.clear();
    ASSERT_EQ(second.start({}), MainWindow::StartOutcome::Show);
    EXPECT_EQ(messages(), QStringList{});
}

// The dictionary picked in the selector is the one of the next start and of a restored copy:
// the restored panes go on converting with the dictionary and direction they were typed with,
// whatever another start chose meanwhile.
TEST_F(RecoveryTest, TheChosenDictionaryComesBackAfterARestartAndAfterARecovery) {
    storeList({{folder.file("a.dic"), "Letter A"}, {writeDictionary("x.dic", "A\r\n-..-\r\n"), "Letter X"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    auto* selector = widget<QComboBox>("cmbDic");
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Down);
    ASSERT_EQ(selector->currentText(), "Letter X");
    win().close();

    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_EQ(widget<QComboBox>("cmbDic")->currentText(), "Letter X") << "after a restart";
    QTest::mouseClick(widget<QToolButton>("chkRevert"), Qt::LeftButton);
    typeInto(bottom(), "a");
    ASSERT_EQ(top()->toPlainText(), "-..-");
    keepCopyNow();
    crash();

    SettingsStore().write(keys::section::Options, keys::ChosenDic, folder.file("a.dic"));  // chosen by another start
    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_EQ(widget<QComboBox>("cmbDic")->currentText(), "Letter X") << "after a recovery";
    EXPECT_TRUE(widget<QToolButton>("chkRevert")->isChecked());
    bottom()->moveCursor(QTextCursor::End);
    typeInto(bottom(), "a");
    EXPECT_EQ(shown(bottom()), "AA");
    EXPECT_EQ(shown(top()), "-..--..-") << "the first keystroke converts with the copy's dictionary";
}

TEST_F(RecoveryTest, ACopyWhoseDictionaryLeftTheListIsRestoredWithTheChosenOneAndSaysSo) {
    storeList({{folder.file("a.dic"), "Letter A"}, {writeDictionary("x.dic", "A\r\n-..-\r\n"), "Letter X"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    auto* selector = widget<QComboBox>("cmbDic");
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Down);
    typeInto(top(), "a");
    keepCopyNow();
    crash();

    storeList({{folder.file("a.dic"), "Letter A"}});
    scripted.messages->setNextAnswer(MsgAnswer::Yes);
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1], ui::textOrEmpty(win(), "RecoverDicGone", "frmMain").replace('$', "Letter X"));
    EXPECT_EQ(widget<QComboBox>("cmbDic")->currentText(), "Letter A");
    EXPECT_EQ(shown(bottom()), "-..-") << "the panes as they were";
}
