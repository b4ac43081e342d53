#pragma once

#include "platform/ui/WrappedLines.h"

#include <QString>

#include <functional>
#include <vector>

// Where the lines of one paragraph (a block) of a pane wrap, kept from one edit to the next.
// Only the lines around an edit are wrapped again, so typing into a paragraph of millions of
// characters costs what its few changed lines cost, not what the paragraph costs.
namespace ui::pane {

// What wrapping a paragraph needs to know of it and of the pane's font.
struct WrapRules {
    qreal width = 0;                                  // of a line; lines are never narrower than a character
    std::function<qreal(QChar)> advance;              // how wide a character is
    WrapPlaces places;                                // where lines may start; none: wherever a line is full
    std::function<QString(qsizetype from, qsizetype length)> text;  // of the paragraph
};

class BlockWraps {
public:
    // The lines of a paragraph of `length` characters, wrapped from its start.
    void wrapAll(const WrapRules& rules, qsizetype length);
    // The paragraph, now `length` long, had `removed` characters from `from` replaced by
    // `added` ones: wraps again from the line before the change until the lines after it start
    // where they did (moved by the change).
    void edited(const WrapRules& rules, qsizetype length, qsizetype from, qsizetype removed, qsizetype added);

    int lineCount() const { return int(starts_.size()); }
    qsizetype lineStart(int line) const { return starts_[std::size_t(line)]; }
    // Where `line` ends: where the next one starts, or at the paragraph's end.
    qsizetype lineEnd(int line) const;
    qreal lineWidth(int line) const { return widths_[std::size_t(line)]; }
    // The line that shows the character at `position` (a position where a line starts belongs
    // to that line, not to the end of the one before).
    int lineOf(qsizetype position) const;
    qsizetype length() const { return length_; }
    qreal width() const;  // of the widest line

private:
    std::vector<qsizetype> starts_{0};
    std::vector<qreal> widths_{0};
    qsizetype length_ = 0;
};

}  // namespace ui::pane
