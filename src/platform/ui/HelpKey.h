#pragma once

#include <QString>

class QWidget;

namespace ui {

class WindowHost;

// F1 in `window`, wherever the focus is in it, opens the help at `page`, the window's own page
// of the help ("print.html", "dictionaries.html#editor").
void addHelpKey(QWidget* window, WindowHost& host, const QString& page);

}  // namespace ui
