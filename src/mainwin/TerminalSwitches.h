#pragma once

#include <QString>

class SettingsStore;

// The switches that need no window, run in a terminal: "--version" always, and the help
// switches, "/fixdic" and "/resetclose" when no window can be shown (no display).
namespace switches {

// Where windows would go: a display (DISPLAY or WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM
// names a platform with a screen), Qt's offscreen or minimal platform chosen in
// QT_QPA_PLATFORM, or nowhere.
enum class Screen { Display, Screenless, None };
Screen screen();

// Whether `commandLine` is run by runInTerminal rather than by the main window. Without any
// screen every command line is: the window cannot be shown.
bool runsInTerminal(const QString& commandLine, Screen screen);

// What the program writes to standard output and standard error, and its exit status.
struct TerminalResult {
    int exitStatus = 0;
    QString output;
    QString errors;
};

// Runs a command line for which runsInTerminal is true: the help text or the version on
// standard output, or the settings the switch writes. A store that cannot be written, or a
// command line that needs a window, is told on standard error with exit status 1.
TerminalResult runInTerminal(const QString& commandLine, const QString& programFolder, SettingsStore& settings);

}  // namespace switches
