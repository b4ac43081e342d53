#pragma once

#include <QIcon>
#include <QPixmap>

// The program's picture: a dot and a dash on a key cap, the icon of every window. The PNG
// sizes of data/pictures/tappograph.svg, built into the program.
namespace about {

QPixmap programPicture(int side);
QIcon programIcon();

}  // namespace about
