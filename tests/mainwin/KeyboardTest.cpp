// The keyboard alone reaches every control and command of the main window and its dialogs.
#include "support/DialogFixture.h"

#include "about/AboutBox.h"
#include "about/HelpLauncher.h"
#include "dictionaries/AddDictionaryDialog.h"
#include "dictionaries/DictionaryEditor.h"
#include "dictionaries/DictionaryManager.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/pane/TextPane.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), Qt::Key(key), modifiers);
}

// Tab until `target` has the focus; false when a round of the window's controls never reaches it.
bool tabTo(QWidget* target) {
    for (int i = 0; i < 40 && focused() != target; ++i) press(Qt::Key_Tab);
    return focused() == target;
}

// The offscreen platform does not give the activation back to a window when a popup or a
// dialog over it closes, as a desktop does.
void backIn(QWidget* window) {
    if (QApplication::activeWindow() != window) window->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window && focused(); }));
}

// The menu the key opens on the focused control, with its actions' texts; the menu is closed.
QStringList contextMenuOf(int key, Qt::KeyboardModifiers modifiers) {
    QStringList texts;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator() && action->isVisible()) texts << action->text() + u'\t' + action->shortcut().toString();
            }
            menu->close();
        }
    });
    QWidget* window = focused()->window();
    press(key, modifiers);
    QApplication::processEvents();
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {  // a menu that did not wait
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible()) texts << action->text() + u'\t' + action->shortcut().toString();
        }
        menu->close();
    }
    backIn(window);
    return texts;
}

}  // namespace

using KeyboardTest = DialogTest;

// Tab goes as the window shows its controls; Ctrl+Tab moves between the panes, and the one it
// reaches is the one typed into and converted from.
TEST_F(KeyboardTest, TabFollowsTheScreenAndCtrlTabMovesBetweenThePanes) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win()));
    ASSERT_EQ(focused(), top()) << "a fresh start types into the text pane";
    for (ui::TextPane* pane : {top(), bottom()}) pane->setTabChangesFocus(true);

    QStringList expected;
    for (const char* name : {"txtTop", "cmbDic", "chkRevert", "cmdDic", "chkPros", "chkCompact", "chkEnableKey", "Key",
                             "txtWPM", "sbWPM", "cmdPlay", "cmdPause", "cmdStop", "txtBottom"}) {
        QWidget* control = widget<QWidget>(name);
        if (control->isVisibleTo(&win()) && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)) expected << name;
    }
    QStringList reached{focused()->objectName()};
    while (reached.size() < expected.size()) {
        press(Qt::Key_Tab);
        reached << focused()->objectName();
    }
    EXPECT_EQ(reached, expected);

    top()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focused(), bottom());
    EXPECT_EQ(win().activePane(), bottom());
    QTest::keyClicks(focused(), ".-");
    EXPECT_EQ(top()->toPlainText(), "A") << "the Morse typed there is converted";
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focused(), top());
    EXPECT_EQ(win().activePane(), top());
    EXPECT_EQ(action("mnuViewOtherPane")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Tab));
    EXPECT_TRUE(widget<QMenu>("mnuView")->actions().contains(action("mnuViewOtherPane")));
}

// From a fresh start and with no mouse: the pane's menu (Menu key, Shift+F10), the selector,
// Play, the dictionary manager with its menu and Edit (F2), and the help, each closed again.
TEST_F(KeyboardTest, EverythingIsReachedAndClosedWithTheKeyboardAlone) {
    QDir(folder.path()).mkpath(QStringLiteral("Help"));
    folder.write(QStringLiteral("Help/") + help::viewerName(), {});
    folder.write(QStringLiteral("Help/TappographHelpen.7z"), {});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win()));
    for (ui::TextPane* pane : {top(), bottom()}) pane->setTabChangesFocus(true);
    QTest::keyClicks(focused(), "a");
    ASSERT_EQ(bottom()->toPlainText(), ".-");


    ASSERT_TRUE(tabTo(widget<QComboBox>("cmbDic")));
    ASSERT_TRUE(tabTo(widget<QToolButton>("cmdPlay")));
    press(Qt::Key_Space);
    EXPECT_TRUE(action("mnuSoundStop")->isEnabled()) << "the Morse is playing";
    press(Qt::Key_F7);
    EXPECT_FALSE(action("mnuSoundStop")->isEnabled());

    bool editorShown = false;
    QStringList managerMenu;
    modal.when<DictionaryManager>([&](DictionaryManager& manager) {
        backIn(&manager);
        auto* list = child<QListWidget>(&manager, "lstDics");
        ASSERT_TRUE(tabTo(list));
        press(Qt::Key_Space);  // chooses the entry the focus is on
        ASSERT_EQ(list->selectedItems().size(), 1);
        managerMenu = contextMenuOf(Qt::Key_F10, Qt::ShiftModifier);
        modal.when<DictionaryEditor>([&](DictionaryEditor& editor) {
            backIn(&editor);
            editorShown = true;
            QTest::keyClick(&editor, Qt::Key_Escape);
        });
        press(Qt::Key_F2);
        backIn(&manager);
        press(Qt::Key_Escape);
    });
    ASSERT_TRUE(tabTo(widget<QToolButton>("cmdDic")));
    press(Qt::Key_Space);
    EXPECT_TRUE(editorShown) << "F2 opened the chosen dictionary";
    EXPECT_EQ(managerMenu.size(), 4);
    for (const QString& shortcut : {QStringLiteral("F2"), QStringLiteral("Alt+Up"), QStringLiteral("Alt+Down")}) {
        EXPECT_TRUE(managerMenu.join(u'\n').contains(u'\t' + shortcut)) << managerMenu.join(u'\n').toStdString();
    }
    backIn(&win());
    EXPECT_EQ(focused(), widget<QToolButton>("cmdDic")) << "the manager is closed";

    press(Qt::Key_F1);
    EXPECT_EQ(scripted.shell->programs.size(), 1) << "the help was started";

    // Shift+F10 opens the pane's menu as the Menu key does (the platform turns that key into
    // the same keyboard menu event).
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(focused(), bottom());
    EXPECT_FALSE(contextMenuOf(Qt::Key_F10, Qt::ShiftModifier).isEmpty()) << "the pane's menu opened";
    EXPECT_EQ(modal.unused(), 0);
    EXPECT_EQ(modal.hiddenByWatchdog(), 0);
}

// The links of the About box and of Add a Dictionary take the focus by Tab and open with Enter.
TEST_F(KeyboardTest, LinksTakeTheFocusAndOpenWithEnter) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    struct Case {
        const char* name;
        std::function<QDialog*(MainWindow&)> open;
        const char* link;
    };
    const Case cases[] = {{"about", [](MainWindow& w) { return new AboutBox(w); }, "lblWWW"},
                          {"add dictionary", [](MainWindow& w) { return new AddDictionaryDialog(w); }, "lblInternet"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog(c.open(win()));
        dialog->show();
        backIn(dialog.get());
        const qsizetype opened = scripted.shell->urls.size();
        ASSERT_TRUE(tabTo(child<LinkLabel>(dialog.get(), c.link)));
        press(Qt::Key_Return);
        EXPECT_EQ(scripted.shell->urls.size(), opened + 1) << "the link opened";
        EXPECT_TRUE(dialog->isVisible()) << "Enter on the link is not the dialog's default button";
    }
}

// Alt with the key of a menu's letter opens it whichever layout is on: the Latin key of a
// Cyrillic letter in the Russian interface, the Cyrillic key of a Latin one in the English;
// Alt with a key that marks nothing types nothing into the pane.
TEST_F(KeyboardTest, MnemonicsWorkWithEitherKeyboardLayout) {
    const QString data = QDir(testing_support::sourceDir()).filePath("data");
    ASSERT_TRUE(QFile::copy(QDir(data).filePath("ru.ini"), folder.file("ru.ini")));
    struct Case {
        const char* language;
        int key;            // as the layout that is on gives it
        const char* menu;   // the menu it opens
    };
    const Case cases[] = {{"ru", Qt::Key_A, "mnuFile"},       // Ф of «Файл» is on the A key
                          {"ru", Qt::Key_D, "mnuView"},       // В of «Вид»
                          {"en", 0x0410, "mnuFile"},          // А is on the key of F
                          {"en", 0x042B, "mnuSound"}};        // Ы is on the key of S
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.menu);
        SettingsStore().write("Settings", "UIlanguage", c.language);
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        backIn(&win());
        // A key with a Cyrillic letter, as the platform gives it (the test's key clicks know Latin only).
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::AltModifier, QString(QChar(char16_t(c.key)).toLower()));
        QApplication::sendEvent(focused(), &press);
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "a menu opened";
        EXPECT_EQ(menu->objectName(), c.menu);
        menu->close();
        backIn(&win());
        QTest::keyClick(focused(), Qt::Key_Q, Qt::AltModifier);
        EXPECT_EQ(top()->toPlainText(), "") << "Alt+Q marks nothing and types nothing";
        window.reset();
    }
}
