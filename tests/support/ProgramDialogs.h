#pragma once

#include "about/AboutBox.h"
#include "dictionaries/AddDictionaryDialog.h"
#include "dictionaries/DictionaryEditor.h"
#include "dictionaries/DictionaryManager.h"
#include "find/FindReplaceDialog.h"
#include "listening/DecoderLocksDialog.h"
#include "font/FontDialog.h"
#include "keyer/inputs/KeyInputDialog.h"
#include "keyer/inputs/KeyInputMenu.h"
#include "keyer/inputs/KeyingOutDialog.h"
#include "keyer/options/KeyerOptionsDialog.h"
#include "localization/LanguageDialog.h"
#include "mainwin/MainWindow.h"
#include "practice/ConditionsDialog.h"
#include "practice/PracticeWindow.h"
#include "practice/ProgressDialog.h"
#include "practice/TimingDialog.h"
#include "print/PrintDialog.h"
#include "soundsettings/SoundSettingsDialog.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <functional>

// Every dialog of the program, opened on a started main window as its commands open it.
namespace testing_support {

struct DialogCase {
    const char* name;
    std::function<QDialog*(MainWindow&)> open;  // shown, not yet used
    bool escapeCloses = true;  // the language selection of /sellang stays until a language is saved
};

inline QDialog* shown(QDialog* dialog) {
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

inline const DialogCase kDialogs[] = {
    {"font", [](MainWindow& w) { return shown(new FontDialog(w)); }},
    {"dictionary manager",
     [](MainWindow& w) -> QDialog* {
         auto* manager = new DictionaryManager(w);
         return manager->load() ? shown(manager) : nullptr;
     }},
    {"add dictionary", [](MainWindow& w) { return shown(new AddDictionaryDialog(w)); }},
    {"dictionary editor",
     [](MainWindow& w) -> QDialog* {
         auto* editor = new DictionaryEditor(w);
         editor->forListEntry = true;
         editor->dicID = 1;
         return editor->load() ? shown(editor) : nullptr;
     }},
    {"language options", [](MainWindow& w) { return shown(new LanguageDialog(w, LanguageDialog::Mode::Options)); }},
    {"language selection", [](MainWindow& w) { return shown(new LanguageDialog(w, LanguageDialog::Mode::Selection)); },
     false},
    {"sound options", [](MainWindow& w) { return shown(new SoundSettingsDialog(w)); }},
    {"decoder locks", [](MainWindow& w) { return shown(new DecoderLocksDialog(w, {})); }},
    {"keyer options", [](MainWindow& w) { return shown(new KeyerOptionsDialog(w)); }},
    {"key input",
     [](MainWindow& w) { return shown(new keyer::KeyInputDialog(w, w.findChild<keyer::KeyInputMenu*>()->inputs())); }},
    {"transmitter keying", [](MainWindow& w) { return shown(new keyer::KeyingOutDialog(w)); }},
    {"about", [](MainWindow& w) { return shown(new AboutBox(w)); }},
    {"print", [](MainWindow& w) { return shown(new PrintDialog(w)); }},
    {"find and replace", [](MainWindow& w) -> QDialog* { return FindReplaceDialog::showDialog(w); }},
    {"keying timing",
     [](MainWindow& w) -> QDialog* {
         if (auto* action = w.findChild<QAction*>(QStringLiteral("mnuKeyTiming"))) action->trigger();
         return w.findChild<TimingDialog*>();
     }},
    {"practice progress",
     [](MainWindow& w) -> QDialog* {
         if (auto* action = w.findChild<QAction*>(QStringLiteral("mnuViewPractice"))) action->trigger();
         auto* practice = w.findChild<PracticeWindow*>();
         if (!practice) return nullptr;
         practice->cmdProgress->click();
         return practice->progressWindow();
     }},
    {"practice conditions",
     [](MainWindow& w) -> QDialog* {
         if (auto* action = w.findChild<QAction*>(QStringLiteral("mnuViewPractice"))) action->trigger();
         auto* practice = w.findChild<PracticeWindow*>();
         if (!practice) return nullptr;
         practice->findChild<QPushButton*>(QStringLiteral("cmdConditions"))->click();
         return practice->findChild<ConditionsDialog*>();
     }},
};

// The program's windows that are not dialogs, opened by their commands.
struct WindowCase {
    const char* name;
    std::function<QWidget*(MainWindow&)> open;  // shown
    std::function<void(QWidget*)> fillUp = nullptr;  // shows the most text the window shows at once
};

// A practice score of the most lines it has, each as long as a score's line grows.
inline void showLongestScore(QWidget* practice) {
    const QString line = QStringLiteral("Taken for another: K → M, M → K, R → S, S → R, U → A, A → U, 5 → 4, 4 → 5");
    practice->findChild<QLabel*>(QStringLiteral("lblResult"))->setText(QStringList(5, line).join(u'\n'));
}

inline const WindowCase kWindows[] = {
    {"practice",
     [](MainWindow& w) -> QWidget* {
         if (auto* action = w.findChild<QAction*>(QStringLiteral("mnuViewPractice"))) action->trigger();
         return w.findChild<PracticeWindow*>();
     },
     showLongestScore},
    {"practice, sending",
     [](MainWindow& w) -> QWidget* {
         if (auto* action = w.findChild<QAction*>(QStringLiteral("mnuViewPractice"))) action->trigger();
         auto* practice = w.findChild<PracticeWindow*>();
         if (practice) practice->cboMode->setCurrentIndex(1);
         return practice;
     },
     showLongestScore},
};

}  // namespace testing_support
