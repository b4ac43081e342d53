#pragma once

#include <QCursor>
#include <QGuiApplication>

#include <functional>

namespace ui {

// The hourglass for as long as the object lives, restored on every way out.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The same as a hook for the layers without widgets, which call it with true before a long
// file operation and with false after it.
inline std::function<void(bool)> busyCursorHook() {
    return [](bool busy) {
        if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else QGuiApplication::restoreOverrideCursor();
    };
}

}  // namespace ui
