#pragma once

#include <QRect>

class QWidget;
class SettingsStore;

namespace windowplace {

// The place the user left `window` in, kept inside the screen's free area; on a first start (or
// when the stored place cannot be read) two thirds of the screen, in its middle, or `design`.
void placeAsStored(QWidget& window, SettingsStore& settings, const QSize& design);
// The window's place and size stored for the next start.
void keepPlace(const QWidget& window, SettingsStore& settings);

// Where the main window opens on a first start: in the middle of the screen's free area, two
// thirds of it each way, or `design` where that is larger and the screen has room for it; never
// smaller than the window's least size.
QRect firstPlace(const QRect& available, const QSize& design, const QSize& least);

// `frame` moved and if need be shrunk into `available`, as far as `least` allows.
QRect keptWithin(const QRect& frame, const QRect& available, const QSize& least);

}  // namespace windowplace
