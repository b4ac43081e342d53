#pragma once

#include <QString>

class QWidget;

namespace ui {

class WindowHost;

// Asks the desktop to open `url` in the web browser. When that cannot be done (no browser, no
// desktop to ask), a message says so and shows the address, which the user can select and copy.
// True when the desktop took the address.
bool openLink(WindowHost& host, QWidget* parent, const QString& url);

}  // namespace ui
