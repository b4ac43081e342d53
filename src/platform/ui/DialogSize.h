#pragma once

#include <QSize>

class QDialog;
class QWidget;

namespace ui {

// The largest a dialog (or another window) opens at: the free area of its screen, less room for
// the title bar and the frame, and never more than a 640x480 screen can show.
QSize roomForDialogs(const QWidget* dialog);

// A dialog with lists: the user may resize it; it opens at its layout's size or `design`,
// whichever is larger, as far as roomForDialogs allows, and never shrinks below what its layout
// needs.
void makeResizable(QDialog* dialog, QSize design);

}  // namespace ui
