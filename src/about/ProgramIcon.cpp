/*
 * Gathers the built-in PNG files into one icon, from which Qt picks the fitting size; the picture
 * may come out smaller than asked.
 */
#include "about/ProgramIcon.h"

#include <QDir>
#include <QString>

namespace about {

QIcon programIcon() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/tappograph"));
    for (const QString& file : sizes.entryList({QStringLiteral("tappograph-*.png")}, QDir::Files)) {
        icon.addFile(sizes.filePath(file));
    }
    return icon;
}

QPixmap programPicture(int side) { return programIcon().pixmap(QSize(side, side)); }

}  // namespace about
