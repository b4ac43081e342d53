#pragma once

#include "mainwin/KeyPanel.h"
#include "mainwin/MainWindow.h"
#include "mainwin/PanePair.h"
#include "platform/ui/pane/TextPane.h"
#include "support/FakeAudioOutput.h"
#include "support/ScriptedAudioInput.h"
#include "support/ScriptedKeyClock.h"
#include "support/ScriptedServices.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QString>

#include <memory>

// A real main window on a temporary program folder: the English language file, a prosign
// dictionary, a one-pair dictionary "a" = ".-" listed as the only entry, the Ini library
// registered in the test's own configuration folder, scripted message boxes and file dialogs,
// fake audio devices (a test may set `audioOutputs` to other ones before start()), scripted audio
// inputs, and the key on
// a clock the test moves on itself.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a dictionary file into the program folder and returns its path.
    QString writeDictionary(const QString& name, const QByteArray& lines);
    // Stores the dictionary list: pairs of (file, display name).
    void storeList(const QList<std::pair<QString, QString>>& entries);
    // Builds the window and runs its start-up with `commandLine`; shows it when start-up says so.
    MainWindow::StartOutcome start(const QString& commandLine = {});
    MainWindow& win() { return *window; }
    // The window's roles: its panes and its manual key.
    PanePair& panes() { return *window->findChild<PanePair*>(); }
    KeyPanel& keyPanel() { return *window->findChild<KeyPanel*>(); }
    // The window's controls and commands, found by the object names the language files use.
    template <typename T>
    T* widget(const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    ui::TextPane* top() { return widget<ui::TextPane>("txtTop"); }
    ui::TextPane* bottom() { return widget<ui::TextPane>("txtBottom"); }
    QAction* action(const char* name) { return widget<QAction>(name); }
    QStringList messages() const { return scripted.messages->texts(); }
    // File > Open and File > Save As, with `path` chosen in the file dialog.
    void openFile(const QString& path);
    void saveAs(const QString& path);

    testing_support::TempDir folder;
    ui::test::ScriptedServices scripted;
    bool realMessageBoxes = false;  // Qt's own message boxes instead of the scripted ones
    sound::test::FakeAudioDevices audio;
    sound::AudioOutputFactory audioOutputs = audio.factory();
    std::shared_ptr<keyer::test::ScriptedKeyClock> keyClock = std::make_shared<keyer::test::ScriptedKeyClock>();
    // Sound > Listen's inputs, fed by the test.
    listen_test::ScriptedInputs inputs;
    std::unique_ptr<MainWindow> window;
};

// Types `text` into `pane` with real key events, after giving it the focus.
void typeInto(QWidget* pane, const QString& text);
// Enter on `widget` once the user has moved the keyboard focus to it.
void pressEnterOn(QWidget* widget);
// Whether `font` gives the characters of Morse, '.', '-' and the space, one width each, as the
// panes need to keep the code's gaps apart.
::testing::AssertionResult evenMorseWidths(const QFont& font);
