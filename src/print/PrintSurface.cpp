#include "print/PrintSurface.h"

#include "platform/ErrorInfo.h"
#include "platform/print/PrintService.h"
#include "platform/ui/WrappedLines.h"
#include "engine/MorseForms.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>

namespace print {

namespace {

// Lines of Morse are wrapped at its gaps, never inside a character; other text at its spaces.
std::vector<ui::WrapPlace> wrapPlaces(QStringView line) {
    std::vector<ui::WrapPlace> places;
    for (const engine::morse::LineStart& start : engine::morse::lineStarts(line)) places.push_back({start.position, start.wordGap});
    return places;
}

}  // namespace

PrintSurface::PrintSurface(QPrinter& printer) : printer_(printer) {}

PrintSurface::~PrintSurface() {
    if (painter_.isActive()) painter_.end();
}

void PrintSurface::fail() {
    throw RaisedError({errors::Printer, QStringLiteral("Printer"), QStringLiteral("Printer error")});
}

void PrintSurface::begin() {
    printer_.setPageOrientation(orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!painter_.begin(&printer_)) fail();
    font_ = QFont(fontName);
    if (fontSize > 0) font_.setPointSizeF(fontSize);
    painter_.setFont(font_);
    const QRectF page = printer_.pageLayout().paintRectPixels(printer_.resolution());
    pageWidth_ = page.width();
    pageHeight_ = page.height();
    y_ = 0;
    pageWanted_ = false;
}

void PrintSurface::ensureRoom(double height) {
    if (!painter_.isActive()) begin();
    // With a page height of 1000 and y_ at 980, a row of 30 starts a new page; at 970 it just
    // fits. The test for y_ > 0 lets a row taller than the page print on an empty one instead of
    // leaving that page blank.
    if (pageWanted_ || (y_ > 0 && y_ + height > pageHeight_)) {
        if (!printer_.newPage()) fail();
        pageWanted_ = false;
        y_ = 0;
    }
}

void PrintSurface::printLine(const QString& line) {
    if (!painter_.isActive()) begin();
    const QFontMetricsF metrics(font_, &printer_);
    if (line.isEmpty()) {
        ensureRoom(metrics.lineSpacing());
        y_ += metrics.lineSpacing();
        return;
    }
    QTextLayout layout(line, font_, &printer_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(8 * metrics.horizontalAdvance(u' '));
    layout.setTextOption(option);
    ui::layOutWrapped(layout, line, wrapPlaces(line), pageWidth_, QPointF(0, 0), false);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine row = layout.lineAt(i);
        ensureRoom(row.height());
        row.draw(&painter_, QPointF(0, y_ - row.y()));
        y_ += row.height();
    }
}

void PrintSurface::print(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    for (const QString& line : lines) printLine(line);
}

void PrintSurface::newPage() {
    if (!painter_.isActive()) begin();
    pageWanted_ = true;
}

void PrintSurface::endDocument() {
    if (painter_.isActive() && !painter_.end()) fail();
}

}  // namespace print
