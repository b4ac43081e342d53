#pragma once

#include "about/AboutBox.h"
#include "dictionaries/AddDictionaryDialog.h"
#include "dictionaries/DictionaryEditor.h"
#include "dictionaries/DictionaryManager.h"
#include "find/FindReplaceDialog.h"
#include "font/FontDialog.h"
#include "localization/LanguageDialog.h"
#include "mainwin/MainWindow.h"
#include "print/PrintDialog.h"
#include "soundsettings/SoundSettingsDialog.h"

#include <QDialog>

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
         return manager->Load() ? shown(manager) : nullptr;
     }},
    {"add dictionary", [](MainWindow& w) { return shown(new AddDictionaryDialog(w)); }},
    {"dictionary editor",
     [](MainWindow& w) -> QDialog* {
         auto* editor = new DictionaryEditor(w);
         editor->calledFromLexiport = true;
         editor->dicID = 1;
         return editor->Load() ? shown(editor) : nullptr;
     }},
    {"language options", [](MainWindow& w) { return shown(new LanguageDialog(w, LanguageDialog::Mode::Options)); }},
    {"language selection", [](MainWindow& w) { return shown(new LanguageDialog(w, LanguageDialog::Mode::Selection)); },
     false},
    {"sound options", [](MainWindow& w) { return shown(new SoundSettingsDialog(w)); }},
    {"about", [](MainWindow& w) { return shown(new AboutBox(w)); }},
    {"print", [](MainWindow& w) { return shown(new PrintDialog(w)); }},
    {"find and replace", [](MainWindow& w) -> QDialog* { return FindReplaceDialog::Open(w); }},
};

}  // namespace testing_support
