#include "practice/TimingPicture.h"

#include "platform/ui/PaletteColours.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Margin = 6;

}  // namespace

TimingPicture::TimingPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picTiming"));
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TimingPicture::setRun(QList<practice::CharacterTiming> characters, double idealDot) {
    characters_ = std::move(characters);
    dot_ = idealDot > 0 ? idealDot : 60'000;
    updateGeometry();
    adjustSize();
    update();
}

QColor TimingPicture::background() const { return palette().color(QPalette::Base); }

QColor TimingPicture::keyedColour() const {
    return ui::readableOn(palette().color(QPalette::Text), background(), palette().color(QPalette::Text));
}

// The highlight, moved towards the text colour until it reads as well as text would.
QColor TimingPicture::idealColour() const {
    return ui::readableOn(palette().color(QPalette::Highlight), background(), palette().color(QPalette::Text));
}

QColor TimingPicture::tickColour() const {
    return ui::readableOn(palette().color(QPalette::Mid), background(), palette().color(QPalette::Text), 3.0);
}

int TimingPicture::labelWidth() const { return fontMetrics().horizontalAdvance(QStringLiteral("W  -.-.-.?")) + Margin; }
int TimingPicture::barHeight() const { return std::max(8, fontMetrics().height() / 2); }
int TimingPicture::rowHeight() const { return std::max(fontMetrics().height(), 2 * barHeight() + 4) + 8; }
int TimingPicture::rowTop(int row) const { return Margin + row * rowHeight(); }

double TimingPicture::pixelsFor(double microseconds) const { return microseconds / dot_ * PixelsPerDot; }

double TimingPicture::drawnLength(const practice::TimedStretch& stretch) const {
    return stretch.mark ? stretch.length : std::min(stretch.length, LongestDrawnGap * dot_);
}

QSize TimingPicture::sizeHint() const {
    double widest = 0;
    for (const practice::CharacterTiming& c : characters_) {
        for (const auto* line : {&c.keyed, &c.ideal}) {
            double at = 0;
            for (const practice::TimedStretch& s : *line) at += drawnLength(s);
            widest = std::max(widest, at);
        }
    }
    const int rows = std::max<int>(1, static_cast<int>(characters_.size()));
    return {labelWidth() + static_cast<int>(std::ceil(pixelsFor(widest))) + 2 * Margin, 2 * Margin + rows * rowHeight()};
}

QRect TimingPicture::stretchRect(int row, int index, bool ideal) const {
    if (row < 0 || row >= characters_.size()) return {};
    const auto& line = ideal ? characters_[row].ideal : characters_[row].keyed;
    if (index < 0 || index >= line.size()) return {};
    double at = 0;
    for (int i = 0; i < index; ++i) at += drawnLength(line[i]);
    const int left = labelWidth() + Margin + static_cast<int>(std::lround(pixelsFor(at)));
    const int width = std::max(1, static_cast<int>(std::lround(pixelsFor(drawnLength(line[index])))));
    const int top = rowTop(row) + 4 + (ideal ? barHeight() + 2 : 0);
    return {left, top, width, barHeight()};
}

void TimingPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background());
    const int origin = labelWidth() + Margin;
    for (int row = 0; row < characters_.size(); ++row) {
        const practice::CharacterTiming& c = characters_[row];
        const int top = rowTop(row);
        painter.setPen(palette().color(QPalette::Text));
        QString label = c.letter.isEmpty() ? c.notation : c.letter + QStringLiteral("  ") + c.notation;
        if (c.ambiguous) label += u'?';
        painter.drawText(QRect(Margin, top, labelWidth() - Margin, rowHeight()), Qt::AlignLeft | Qt::AlignVCenter, label);
        // The ideal units as ticks under the row.
        const QRect lastIdeal = stretchRect(row, static_cast<int>(c.ideal.size()) - 1, true);
        const int right = std::max(lastIdeal.right(), origin);
        painter.setPen(tickColour());
        const int tickTop = top + 4 + 2 * barHeight() + 2;
        for (int x = origin; x <= right + 1; x += PixelsPerDot) painter.drawLine(x, tickTop, x, tickTop + 3);
        // Marks as bars, gaps as a line along their foot, so that their lengths show too.
        for (int i = 0; i < c.keyed.size(); ++i) {
            const QRect r = stretchRect(row, i, false);
            if (c.keyed[i].mark) {
                painter.fillRect(r, keyedColour());
                continue;
            }
            painter.setPen(keyedColour());
            painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            // A long rest, cut short: a break at its end.
            if (drawnLength(c.keyed[i]) < c.keyed[i].length) painter.drawLine(r.right() - 4, r.bottom(), r.right(), r.top());
        }
        for (int i = 0; i < c.ideal.size(); ++i) {
            const QRect r = stretchRect(row, i, true);
            if (c.ideal[i].mark) {
                painter.fillRect(r, idealColour());
            } else {
                painter.setPen(idealColour());
                painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            }
        }
    }
}

void TimingPicture::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
