#include "find/SearchStep.h"

#include "find/LiteralFind.h"

namespace find {

std::optional<Step> stepLiteral(const QString& text, const QString& sought, bool fold, qsizetype from, qsizetype to,
                                Direction direction) {
    if (sought.isEmpty()) return std::nullopt;
    const QString haystack = fold ? foldE(text) : text;
    const QString needle = fold ? foldE(sought) : sought;
    const qsizetype length = needle.size();
    if (direction == Direction::Next) {
        if (const qsizetype at = haystack.indexOf(needle, to, Qt::CaseInsensitive); at >= 0) return Step{at, length, false};
        if (const qsizetype at = haystack.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0) return Step{at, length, true};
        return std::nullopt;
    }
    if (from - length >= 0) {
        if (const qsizetype at = haystack.lastIndexOf(needle, from - length, Qt::CaseInsensitive); at >= 0) {
            return Step{at, length, false};
        }
    }
    if (const qsizetype at = haystack.lastIndexOf(needle, -1, Qt::CaseInsensitive); at >= 0) return Step{at, length, true};
    return std::nullopt;
}

std::optional<Step> stepAmong(const QList<Match>& matches, qsizetype from, qsizetype to, Direction direction) {
    std::optional<Step> first, last, onTheWay;
    for (const Match& m : matches) {
        const qsizetype length = m.value.size();
        if (length == 0) continue;
        const Step step{m.position, length, false};
        if (!first) first = step;
        last = step;
        // Next keeps the first match that qualifies, while Previous lets later ones overwrite it;
        // both rely on the list's order.
        if (direction == Direction::Next && !onTheWay && m.position >= to) onTheWay = step;
        if (direction == Direction::Previous && m.position + length <= from) onTheWay = step;
    }
    if (onTheWay) return onTheWay;
    std::optional<Step> wrapped = direction == Direction::Next ? first : last;
    if (wrapped) wrapped->wrapped = true;
    return wrapped;
}

}  // namespace find
