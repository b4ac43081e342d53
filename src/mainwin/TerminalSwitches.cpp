#include "mainwin/TerminalSwitches.h"

#include "dictionaries/DicList.h"
#include "mainwin/CommandLineSwitches.h"
#include "platform/Version.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QStringList>

#include <algorithm>

namespace switches {

namespace {

// The platforms of QT_QPA_PLATFORM ("xcb", "wayland;xcb", "offscreen:size=..."), without
// their arguments.
QStringList chosenPlatforms() {
    QStringList platforms;
    for (const QString& entry : qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts)) {
        // "offscreen:size=800x600" becomes "offscreen".
        platforms.append(entry.section(u':', 0, 0).trimmed());
    }
    return platforms;
}

bool isScreenless(const QString& platform) {
    return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}

TerminalResult failure(const QString& description) {
    return {1, QString(), QStringLiteral("tappograph: %1\n").arg(description)};
}

TerminalResult resetFont(SettingsStore& settings) {
    // If the font name cannot be written, the size is not tried, and the error reported is that of
    // the first failed write.
    if (!settings.write(keys::section::Options, keys::FontN, keys::ResetFontN) ||
        !settings.write(keys::section::Options, keys::FontS, keys::DefaultFontS)) {
        return failure(settings.error());
    }
    return {};
}

}  // namespace

Screen screen() {
    const QStringList platforms = chosenPlatforms();
    // With no platform named, either display variable is enough if it is not empty. The case is
    // settled here because all_of below is true for an empty list.
    if (platforms.isEmpty()) {
        const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        return display ? Screen::Display : Screen::None;
    }
    // One platform with a screen is enough: "offscreen;xcb" counts as a display.
    return std::all_of(platforms.begin(), platforms.end(), isScreenless) ? Screen::Screenless : Screen::Display;
}

bool runsInTerminal(const QString& commandLine, Screen screen) {
    // The version never needs a window. With no display at all everything goes to the terminal,
    // even a document, which then ends in the failure at the end of runInTerminal().
    if (commandLine == Version || screen == Screen::None) return true;
    return screen == Screen::Screenless && (isHelp(commandLine) || commandLine == FixDic || commandLine == ResetClose);
}

TerminalResult runInTerminal(const QString& commandLine, const QString& programFolder, SettingsStore& settings) {
    if (commandLine == Version) return {0, QStringLiteral("Tappograph %1\n").arg(version::text()), QString()};
    if (isHelp(commandLine)) {
        return {0, QStringLiteral("Usage: tappograph [DOCUMENT | SWITCH]\n%1\n").arg(helpText()), QString()};
    }
    if (commandLine == ResetClose) return resetFont(settings);
    if (commandLine == FixDic) {
        if (const diclist::Outcome failed = diclist::writeFailSafeList(settings, programFolder)) {
            return failure(failed->description);
        }
        return {};
    }
    return failure(QStringLiteral("there is no display to show the window on (DISPLAY is not set).\n"
                                  "Without one these switches work: --help, --version, /fixdic, /resetclose."));
}

}  // namespace switches
