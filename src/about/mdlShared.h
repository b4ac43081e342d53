#pragma once

#include <QString>

class frmMain;

// Helpers shared by the Help menu and the About box.
namespace mdlShared {

// The translator's credit from section "Info" of the language file: Name, Info, and
// Copyright followed by the contact in parentheses, on three lines.
QString TranslatorCredit(frmMain& main);

}  // namespace mdlShared
