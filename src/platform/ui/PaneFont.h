#pragma once

#include <QFont>

namespace ui {

// The font the panes show for `font`. Where its family is not installed, the system's
// fixed-pitch font stands in, so that dots, dashes and gaps keep one width; the family asked
// for stays the font's name, as the font dialog and the settings know it.
QFont paneFont(QFont font);

}  // namespace ui
