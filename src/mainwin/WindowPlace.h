#pragma once

#include <QRect>

namespace windowplace {

// Where the main window opens on a first start: in the middle of the screen's free area, two
// thirds of it each way, or `design` where that is larger and the screen has room for it; never
// smaller than the window's least size.
QRect firstPlace(const QRect& available, const QSize& design, const QSize& least);

// `frame` moved and if need be shrunk into `available`, as far as `least` allows.
QRect keptWithin(const QRect& frame, const QRect& available, const QSize& least);

}  // namespace windowplace
