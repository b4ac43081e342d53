#pragma once

#include <QWidget>

#include <cmath>

// Window measures of the program are kept in twips (1/1440 inch) and converted with the
// widget's logical DPI: 15 twips are one pixel at 96 DPI.
inline int twipsToPixels(double twips, const QWidget* widget) {
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return int(std::lround(twips * dpi / 1440.0));
}

inline double pixelsToTwips(int pixels, const QWidget* widget) {
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return pixels * 1440.0 / dpi;
}
