#pragma once

#include "mainwin/frmMain.h"

#include <QGuiApplication>

#include <optional>

// What the three dictionary windows share.
namespace dicwindows {

// A text of the current language; nothing when the lookup failed, so the caller skips the step
// and goes on with the next.
inline std::optional<QString> uiText(frmMain& main, const char* key, const char* section) {
    try {
        return main.GetUiStr(QString::fromLatin1(key), QString::fromLatin1(section));
    } catch (const RaisedError&) {
        return std::nullopt;
    }
}

// The hourglass for the lifetime of the object, restored on every way out.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The window font of the dictionary windows: Tahoma (or the nearest sans-serif face).
inline QFont tahoma(double points, bool bold = false, bool underline = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

}  // namespace dicwindows
