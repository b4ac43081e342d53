#include "mainwin/WindowPlace.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace windowplace {

QRect firstPlace(const QRect& available, const QSize& design, const QSize& least) {
    const QSize size = (available.size() * 2 / 3).expandedTo(design).boundedTo(available.size()).expandedTo(least);
    QRect frame({}, size);
    frame.moveCenter(available.center());
    return keptWithin(frame, available, least);
}

QRect keptWithin(const QRect& frame, const QRect& available, const QSize& least) {
    QRect kept = frame;
    kept.setWidth(std::max(least.width(), std::min(frame.width(), available.width())));
    kept.setHeight(std::max(least.height(), std::min(frame.height(), available.height())));
    kept.moveLeft(std::max(available.left(), std::min(kept.left(), available.right() - kept.width() + 1)));
    kept.moveTop(std::max(available.top(), std::min(kept.top(), available.bottom() - kept.height() + 1)));
    return kept;
}

void placeAsStored(QWidget& window, SettingsStore& settings, const QSize& design) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    const QByteArray stored =
        QByteArray::fromBase64(settings.read(keys::section::Options, keys::WindowPlace, QString()).toLatin1());
    if (!stored.isEmpty() && window.restoreGeometry(stored)) {
        if (!window.isMaximized() && !window.isFullScreen()) {
            window.setGeometry(keptWithin(window.geometry(), available, window.minimumSize()));
        }
        return;
    }
    window.setGeometry(firstPlace(available, design, window.minimumSize()));
}

void keepPlace(const QWidget& window, SettingsStore& settings) {
    settings.write(keys::section::Options, keys::WindowPlace, QString::fromLatin1(window.saveGeometry().toBase64()));
}

}  // namespace windowplace
