#include "platform/ui/WrappedLines.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Where the line from `start` ends, given that `full` characters fill it: at the last place it
// holds, a preferred one if it holds one; where it is full when it holds none.
qsizetype lineEnd(const std::vector<WrapPlace>& places, qsizetype start, qsizetype full) {
    qsizetype best = -1;
    bool bestPreferred = false;
    for (const WrapPlace& place : places) {
        if (place.position <= start) continue;
        if (place.position > full) break;
        if (place.preferred || !bestPreferred) {
            best = place.position;
            bestPreferred = place.preferred;
        }
    }
    return best >= 0 ? best : full;
}

}  // namespace

qreal layOutWrapped(QTextLayout& layout, QStringView text, const std::vector<WrapPlace>& places, qreal width,
                    QPointF origin, bool leadingIncluded) {
    QTextOption option = layout.textOption();
    // Any place can end a line, so that each line can be given the length its places allow.
    if (option.wrapMode() != QTextOption::NoWrap && option.wrapMode() != QTextOption::ManualWrap) {
        option.setWrapMode(QTextOption::WrapAnywhere);
    }
    layout.setTextOption(option);
    const bool wraps = option.wrapMode() == QTextOption::WrapAnywhere;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(leadingIncluded);
        line.setLineWidth(width);
        const qsizetype start = line.textStart();
        const qsizetype full = start + line.textLength();
        if (wraps && full < text.size()) {
            const qsizetype end = lineEnd(places, start, full);
            if (end != full) line.setNumColumns(int(end - start), width);
        }
        line.setPosition(QPointF(origin.x(), origin.y() + height));
        height += line.height();
        if (line.leading() < 0) height += std::ceil(line.leading());
    }
    layout.endLayout();
    return height;
}

PlacedWrapLayout::PlacedWrapLayout(QTextDocument* document, WrapPlaces places)
    : QPlainTextDocumentLayout(document), places_(std::move(places)) {}

QRectF PlacedWrapLayout::blockBoundingRect(const QTextBlock& block) const {
    QPlainTextDocumentLayout::blockBoundingRect(block);  // lays the block out where it is not
    const_cast<PlacedWrapLayout*>(this)->rewrap(block);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void PlacedWrapLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    const QTextBlock last = document()->findBlock(from + charsAdded);
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        if (block.layout() && block.layout()->lineCount() > 0) rewrap(block);
        if (block == last) break;
    }
}

// The plain text layout breaks where the Unicode rules allow: a block it has wrapped is laid
// out again unless each line starts at a place (a preferred one when the line before holds
// one), or the line before holds no place at all.
bool PlacedWrapLayout::wrapsAtPlaces(const QTextBlock& block, const std::vector<WrapPlace>& places) const {
    const QTextLayout* layout = block.layout();
    auto firstAfter = [&](qsizetype at) {
        return std::upper_bound(places.begin(), places.end(), at,
                                [](qsizetype position, const WrapPlace& p) { return position < p.position; });
    };
    for (int i = 1; i < layout->lineCount(); ++i) {
        const qsizetype before = layout->lineAt(i - 1).textStart();
        const qsizetype start = layout->lineAt(i).textStart();
        const auto from = firstAfter(before);
        const auto to = firstAfter(start);  // the places of (before, start]
        if (from == to) continue;           // nothing to start the line at
        const auto last = to - 1;
        if (last->position != start) return false;
        if (!last->preferred && std::any_of(from, last, [](const WrapPlace& p) { return p.preferred; })) return false;
    }
    return true;
}

void PlacedWrapLayout::forgetPlaces() { places_ = nullptr; }

void PlacedWrapLayout::rewrap(const QTextBlock& block) {
    QTextLayout* layout = block.layout();
    if (!places_ || !layout || layout->lineCount() < 2) return;
    const QString text = block.text();
    const std::vector<WrapPlace> places = places_(text);
    if (wrapsAtPlaces(block, places)) return;
    const QTextLine first = layout->lineAt(0);
    const qreal width = first.width();
    const QPointF origin = first.position();
    const int linesBefore = document()->lineCount();
    layOutWrapped(*layout, text, places, width, origin, true);
    const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    if (document()->lineCount() != linesBefore) Q_EMIT documentSizeChanged(documentSize());
    Q_EMIT update();
}

}  // namespace ui
