#include "platform/ui/PaletteColours.h"

#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor mixed(const QColor& from, const QColor& to, double share) {
    const QColor a = from.toRgb(), b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// How much of a pixel is ink: dark and mid tones all of it, light fills little or none.
double inkShare(QRgb pixel) {
    const double light = luminance(QColor(pixel));
    const double perceived = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    return std::clamp((1.0 - perceived) * 1.6, 0.0, 1.0);
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& wanted, const QColor& background, const QColor& strongest, double minimum) {
    for (int step = 0; step <= 20; ++step) {
        const QColor tried = mixed(wanted, strongest, step / 20.0);
        if (contrastRatio(tried, background) >= minimum) return tried;
    }
    return strongest;
}

QImage inked(const QImage& picture, const QColor& ink) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb colour = ink.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int alpha = int(std::lround(qAlpha(line[x]) * inkShare(line[x])));
            line[x] = qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha);
        }
    }
    return out;
}

QIcon inkedIcon(const QList<QImage>& pictures, const QPalette& palette, bool greyWhenDisabled) {
    QIcon icon;
    const QColor ink = palette.color(QPalette::Active, QPalette::ButtonText);
    const QColor grey = greyWhenDisabled ? palette.color(QPalette::Disabled, QPalette::ButtonText) : ink;
    for (const QImage& picture : pictures) {
        if (picture.isNull()) continue;
        icon.addPixmap(QPixmap::fromImage(inked(picture, ink)), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(inked(picture, grey)), QIcon::Disabled);
    }
    return icon;
}

QString helpStyleSheet(const QPalette& palette) {
    const QColor page = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // A tint of the text on the page, as light on a light page as dark on a dark one.
    const QColor codeBack = mixed(page, text, 0.08);
    const QColor navBack = mixed(page, palette.color(QPalette::Highlight), 0.15);
    const QColor heading = readableOn(palette.color(QPalette::Link), page, text, 7.0);
    const QColor link = readableOn(readableOn(palette.color(QPalette::Link), page, text), navBack, text);
    return QStringLiteral("body { color: %1; background-color: %2; }\n"
                          "h1, h2 { color: %3; }\n"
                          "code, pre { color: %1; background-color: %4; }\n"
                          "p.nav { color: %1; background-color: %5; }\n"
                          "a { color: %6; }\n")
        .arg(text.name(), page.name(), heading.name(), codeBack.name(), navBack.name(), link.name());
}

}  // namespace ui
