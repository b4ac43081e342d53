#include "sound/passband/view/WaterfallView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace passband {
namespace {

// More rows than any strip is high are not kept.
constexpr std::size_t KeptRows = 600;
// The loudness shown: from the noise of the newest row (its median band) up this many decibels.
constexpr double ShownRangeDb = 40;
constexpr int Margin = 2;

QColor between(const QColor& a, const QColor& b, double part) {
    const double p = std::clamp(part, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + p * (b.redF() - a.redF())), float(a.greenF() + p * (b.greenF() - a.greenF())),
                            float(a.blueF() + p * (b.blueF() - a.blueF())));
}

double median(std::vector<float> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

}  // namespace

WaterfallView::WaterfallView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picWaterfall"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void WaterfallView::clear() {
    rows_.clear();
    update();
}

void WaterfallView::addRow(const SpectrumRow& row) {
    rows_.push_front(row);
    if (rows_.size() > KeptRows) rows_.pop_back();
    update();
}

void WaterfallView::setTrackedTone(std::optional<double> hz) {
    if (hz && !std::isfinite(*hz)) hz.reset();
    if (hz == tracked_) return;
    tracked_ = hz;
    update();
}

void WaterfallView::setFilterWidth(double hz) {
    filterHz_ = std::max(0.0, hz);
    update();
}

double WaterfallView::hzAt(double x) const {
    const QRect area = pictureArea();
    const double part = area.width() > 1 ? (x - area.left()) / double(area.width() - 1) : 0;
    return LowestHz + std::clamp(part, 0.0, 1.0) * (HighestHz - LowestHz);
}

double WaterfallView::xOf(double hz) const {
    const QRect area = pictureArea();
    return area.left() + (hz - LowestHz) / (HighestHz - LowestHz) * double(area.width() - 1);
}

QSize WaterfallView::sizeHint() const { return {480, 96}; }

QSize WaterfallView::minimumSizeHint() const { return {180, scaleHeight() + 24}; }

int WaterfallView::scaleHeight() const { return fontMetrics().height() + 6; }

QRect WaterfallView::pictureArea() const {
    return rect().adjusted(Margin, scaleHeight(), -Margin, -Margin);
}

// One pixel column a frequency, one line a row; the bands are read at each column's frequency
// (between two bands, the louder).
QImage WaterfallView::picture(const QRect& area) const {
    QImage image(area.size(), QImage::Format_RGB32);
    const QColor quiet = palette().color(QPalette::Base);
    const QColor middle = palette().color(QPalette::Highlight);
    const QColor loud = palette().color(QPalette::Text);
    image.fill(quiet);
    if (rows_.empty() || area.width() <= 0) return image;
    const double floorDb = median(rows_.front().decibels);
    // The colours of 64 steps of loudness, once.
    QRgb colours[64];
    for (int i = 0; i < 64; ++i) {
        const double part = i / 63.0;
        colours[i] = (part < 0.5 ? between(quiet, middle, part * 2) : between(middle, loud, part * 2 - 1)).rgb();
    }
    const std::size_t lines = std::min<std::size_t>(rows_.size(), std::size_t(area.height()));
    for (std::size_t y = 0; y < lines; ++y) {
        const SpectrumRow& row = rows_[y];
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        if (row.decibels.empty()) continue;
        const auto last = double(row.decibels.size() - 1);
        for (int x = 0; x < area.width(); ++x) {
            const double band = std::clamp(row.bandOf(hzAt(area.left() + x)), 0.0, last);
            const auto below = std::size_t(band);
            const float db = std::max(row.decibels[below], row.decibels[std::min(below + 1, std::size_t(last))]);
            const double part = (double(db) - floorDb) / ShownRangeDb;
            line[x] = colours[std::clamp(int(part * 63), 0, 63)];
        }
    }
    return image;
}

void WaterfallView::paintScale(QPainter& painter) const {
    const QColor ink = palette().color(QPalette::WindowText);
    painter.setPen(ink);
    const int bottom = scaleHeight() - 1;
    for (int hz = 250; hz <= int(HighestHz); hz += 250) {
        const int x = int(std::lround(xOf(hz)));
        const bool labelled = hz % 500 == 0;
        painter.drawLine(x, bottom - (labelled ? 4 : 2), x, bottom);
        if (labelled && hz < int(HighestHz)) {
            const QString label = QString::number(hz);
            const int width = painter.fontMetrics().horizontalAdvance(label);
            painter.drawText(QRect(x - width / 2 - 1, 1, width + 2, bottom - 4), Qt::AlignCenter, label);
        }
    }
}

void WaterfallView::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    paintScale(painter);
    const QRect area = pictureArea();
    painter.drawImage(area.topLeft(), picture(area));
    if (tracked_) {
        const QColor mark = palette().color(QPalette::Highlight);
        const QColor line = palette().color(QPalette::WindowText);
        const double x = xOf(*tracked_);
        if (filterHz_ > 0) {
            painter.setPen(QPen(line, 1, Qt::DashLine));
            for (const double edge : {*tracked_ - filterHz_ / 2, *tracked_ + filterHz_ / 2}) {
                const int ex = int(std::lround(xOf(std::clamp(edge, LowestHz, HighestHz))));
                painter.drawLine(ex, area.top(), ex, area.bottom());
            }
        }
        painter.setPen(QPen(line, 1));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        // A triangle on the scale, pointing down at the tone.
        const double h = std::min(8.0, scaleHeight() - 2.0);
        const QPointF points[3] = {{x - h / 2, area.top() - h}, {x + h / 2, area.top() - h}, {x, double(area.top())}};
        painter.setPen(line);
        painter.setBrush(mark);
        painter.drawPolygon(points, 3);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

void WaterfallView::choose(double hz) {
    const double chosen = std::clamp(hz, LowestHz, HighestHz);
    setTrackedTone(chosen);
    emit toneChosen(chosen);
}

void WaterfallView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    choose(std::round(hzAt(event->position().x())));
}

void WaterfallView::keyPressEvent(QKeyEvent* event) {
    const int direction = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (direction == 0 || (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    const double step = event->modifiers() & Qt::ShiftModifier ? LargeStepHz : StepHz;
    // From the tone marked, or from the middle of the picture when none is.
    const double from = tracked_.value_or(std::round((LowestHz + HighestHz) / 2 / step) * step);
    choose(std::round((from + direction * step) / step) * step);
}

}  // namespace passband
