#pragma once

#include <QFont>
#include <QWidget>

namespace ui {

// The program's dialog font: Tahoma, or the nearest sans-serif face where it is not installed.
inline QFont dialogFont(double points = 8.25, bool bold = false, bool underline = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// A fixed-size dialog with a title bar and a close button only.
inline Qt::WindowFlags dialogWindowFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace ui
