#include "about/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace about {

QPixmap programPicture(int side) {
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    QPainterPath cap;
    cap.addRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.2, s * 0.2);
    QLinearGradient shade(0, 0, 0, s);
    shade.setColorAt(0, QColor(40, 90, 170));
    shade.setColorAt(1, QColor(15, 45, 100));
    painter.fillPath(cap, shade);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 245));
    painter.drawEllipse(QPointF(s * 0.27, s * 0.5), s * 0.1, s * 0.1);
    painter.drawRoundedRect(QRectF(s * 0.45, s * 0.42, s * 0.38, s * 0.16), s * 0.06, s * 0.06);
    return picture;
}

QIcon programIcon() {
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(programPicture(side));
    return icon;
}

}  // namespace about
