#include "platform/ui/pane/LineWraps.h"

#include <algorithm>
#include <optional>

namespace ui::pane {

namespace {

// Places near the end of a piece of text may read otherwise once the text goes on.
constexpr qsizetype placeContext = 64;

struct Line {
    qsizetype end = 0;
    qreal width = 0;
};

// Wraps the lines of a paragraph one after the other, reading its text a piece at a time.
class LineWalker {
public:
    LineWalker(const WrapRules& rules, qsizetype length, qsizetype pieceLength)
        : rules_(rules), length_(length), pieceLength_(pieceLength) {}

    Line next(qsizetype start) {
        for (;;) {
            if (start < from_ || start >= to_) read(start, pieceLength_);
            const std::optional<Line> line = lineFrom(start);
            if (line) return *line;
            read(start, std::max(pieceLength_, (to_ - start) * 4));  // the line goes on past what was read
        }
    }

private:
    void read(qsizetype from, qsizetype length) {
        from_ = from;
        to_ = std::min(length_, from + std::max<qsizetype>(length, 256));
        text_ = rules_.text(from_, to_ - from_);
        places_.clear();
        if (rules_.places) places_ = rules_.places(QStringView(text_));
    }

    qreal advance(qsizetype at) const { return rules_.advance(text_[at - from_]); }

    // The line from `start`, or nothing when more text must be read to tell where it ends.
    std::optional<Line> lineFrom(qsizetype start) const {
        qreal x = 0;
        qsizetype at = start;
        for (; at < to_; ++at) {
            const qreal width = advance(at);
            if (x + width > rules_.width && at > start) break;
            x += width;
        }
        // Spaces at a line's end may hang past it, as in any wrapped text.
        while (at < to_ && text_[at - from_].isSpace()) x += advance(at++);
        if (at == length_) return Line{length_, x};
        if (at == to_ || (to_ < length_ && at > to_ - placeContext && rules_.places)) return std::nullopt;
        const qsizetype end = placedEnd(start, at);
        if (end == at) return Line{end, x};
        qreal width = 0;
        for (qsizetype i = start; i < end; ++i) width += advance(i);
        return Line{end, width};
    }

    // Where the line from `start` ends when `full` characters fill it: at its last place, a
    // preferred one if it holds one; where it is full when it holds none.
    qsizetype placedEnd(qsizetype start, qsizetype full) const {
        qsizetype best = -1;
        bool bestPreferred = false;
        for (const WrapPlace& place : places_) {
            const qsizetype position = place.position + from_;
            if (position <= start) continue;
            if (position > full) break;
            if (place.preferred || !bestPreferred) {
                best = position;
                bestPreferred = place.preferred;
            }
        }
        return best >= 0 ? best : full;
    }

    const WrapRules& rules_;
    qsizetype length_;
    qsizetype pieceLength_;
    qsizetype from_ = 0;
    qsizetype to_ = 0;
    QString text_;
    std::vector<WrapPlace> places_;
};

}  // namespace

void BlockWraps::wrapAll(const WrapRules& rules, qsizetype length) {
    starts_.assign(1, 0);
    widths_.clear();
    length_ = length;
    LineWalker walker(rules, length, 1 << 16);
    qsizetype start = 0;
    for (;;) {
        const Line line = walker.next(start);
        widths_.push_back(line.width);
        if (line.end >= length) break;
        starts_.push_back(start = line.end);
    }
}

void BlockWraps::edited(const WrapRules& rules, qsizetype length, qsizetype from, qsizetype removed,
                        qsizetype added) {
    const qsizetype shift = added - removed;
    const qsizetype oldEditEnd = from + removed;
    const qsizetype newEditEnd = from + added;
    const std::size_t restart = std::size_t(std::max(0, lineOf(from) - 1));
    LineWalker walker(rules, length, 1 << 12);
    std::vector<qsizetype> starts;
    std::vector<qreal> widths;
    std::size_t old = restart + 1;  // the first old line start that may line up again
    bool linedUp = false;
    for (qsizetype start = starts_[restart];;) {
        const Line line = walker.next(start);
        widths.push_back(line.width);
        if (line.end >= length) break;
        start = line.end;
        if (start >= newEditEnd) {
            while (old < starts_.size() && (starts_[old] < oldEditEnd || starts_[old] + shift < start)) ++old;
            if (old < starts_.size() && starts_[old] + shift == start) {
                linedUp = true;
                break;
            }
        }
        starts.push_back(start);
    }
    // The lines from the restart to the first that lined up again (or to the end) are replaced
    // in place; those after it move by the change.
    const std::size_t replacedEnd = linedUp ? old : starts_.size();
    for (std::size_t i = replacedEnd; i < starts_.size(); ++i) starts_[i] += shift;
    starts_.erase(starts_.begin() + std::ptrdiff_t(restart) + 1, starts_.begin() + std::ptrdiff_t(replacedEnd));
    starts_.insert(starts_.begin() + std::ptrdiff_t(restart) + 1, starts.begin(), starts.end());
    widths_.erase(widths_.begin() + std::ptrdiff_t(restart), widths_.begin() + std::ptrdiff_t(replacedEnd));
    widths_.insert(widths_.begin() + std::ptrdiff_t(restart), widths.begin(), widths.end());
    length_ = length;
}

qsizetype BlockWraps::lineEnd(int line) const {
    return line + 1 < lineCount() ? starts_[std::size_t(line) + 1] : length_;
}

int BlockWraps::lineOf(qsizetype position) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    return std::max(0, int(after - starts_.begin()) - 1);
}

qreal BlockWraps::width() const { return widths_.empty() ? 0 : *std::max_element(widths_.begin(), widths_.end()); }

}  // namespace ui::pane
