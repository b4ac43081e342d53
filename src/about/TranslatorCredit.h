#pragma once

#include <QString>

namespace ui {
class WindowHost;
}

// Helpers shared by the Help menu and the About box.
namespace about {

// The translator's credit from section "Info" of the language file: Name, Info, and
// Copyright followed by the contact in parentheses, on three lines.
QString translatorCredit(ui::WindowHost& host);

}  // namespace about
