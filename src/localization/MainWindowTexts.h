#pragma once

#include <QString>

#include <functional>
#include <span>

class QWidget;

// The texts the main window takes from the language file, in the order they are applied.
namespace localization {

// Name: the accessible name a screen reader reads for the control.
enum class TextProperty { Caption, ToolTip, Name };

struct MainWindowText {
    const char* control;  // object name; empty for the window itself
    TextProperty property;
    const char* key;      // in section "frmMain"
};

std::span<const MainWindowText> mainWindowTexts();

using Lookup = std::function<QString(const QString& key, const QString& section)>;

// Puts every text onto the main window's controls and menus. A step whose lookup fails is
// skipped and the next one runs.
void applyMainWindowTexts(QWidget* window, const Lookup& lookup);

}  // namespace localization
