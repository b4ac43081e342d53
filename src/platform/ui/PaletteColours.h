#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

class QPalette;

namespace ui {

// The contrast of two colours as screen-reading guidelines measure it: 1 (none) to 21.
double contrastRatio(const QColor& a, const QColor& b);

// `wanted` moved towards `strongest` until it stands at `minimum` contrast on `background`.
QColor readableOn(const QColor& wanted, const QColor& background, const QColor& strongest, double minimum = 4.5);

// A picture redrawn in one colour, `ink`: its dark parts in `ink`, its light parts (page fills,
// highlights) fading out, so that it reads on any background `ink` reads on.
QImage inked(const QImage& picture, const QColor& ink);

// `pictures` (one picture in its sizes, for screens with more pixels) inked with the palette's
// button text; greyed with its disabled button text where `greyWhenDisabled`, else as they are.
QIcon inkedIcon(const QList<QImage>& pictures, const QPalette& palette, bool greyWhenDisabled = true);

// The help pages' colours for `palette`: headings, code and the navigation line, each readable
// on the page's background.
QString helpStyleSheet(const QPalette& palette);

}  // namespace ui
