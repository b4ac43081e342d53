#pragma once

#include "platform/settings/SettingsStore.h"
#include "platform/text/FileAccess.h"

#include <QString>

namespace ui {

class WindowHost;

// A file that could not be read or written, told in the interface language from the main
// window's texts ("$" for the path, then ": " and the system's reason); the program's own
// English words when the language file has none for it.
QString fileProblemText(WindowHost& host, const text::FileProblem& problem);

// The settings store's failure, told the same way.
QString settingsProblemText(WindowHost& host, const SettingsStore::Problem& problem);

}  // namespace ui
