#include "mainwin/WindowPlace.h"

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

}  // namespace windowplace
