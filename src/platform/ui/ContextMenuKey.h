#pragma once

class QCoreApplication;

namespace ui {

// Shift+F10 opens the context menu of the focused control, as the Menu key does, in every
// window of the program: the control gets a keyboard context menu event. Installed once.
void openContextMenusWithShiftF10(QCoreApplication& application);

}  // namespace ui
