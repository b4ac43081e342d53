#include "platform/ui/PaneFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace ui {

QFont paneFont(QFont font) {
    const QString family = font.family();
    if (family.isEmpty() || QFontDatabase::hasFamily(family)) return font;
    // The system font's family is often a generic alias ("monospace"), which matches only on its
    // own: the second family must be the face it stands for.
    const QString fixedFace = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    font.setFamilies(QStringList{family, fixedFace});
    return font;
}

}  // namespace ui
