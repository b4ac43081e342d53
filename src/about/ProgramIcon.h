#pragma once

#include <QIcon>
#include <QPixmap>

// The program's picture: a dot and a dash on a key cap. Drawn, so it is sharp at every size.
namespace about {

QPixmap programPicture(int side);
QIcon programIcon();

}  // namespace about
