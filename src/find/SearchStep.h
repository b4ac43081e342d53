#pragma once

#include "find/RegExp.h"

#include <QList>
#include <QString>

#include <optional>

// Find Next and Find Previous: the occurrence after or before the pane's selection, going round
// to the other end of the text when there is none on the way.
namespace find {

enum class Direction { Next, Previous };

struct Step {
    qsizetype position = 0;
    qsizetype length = 0;
    bool wrapped = false;  // went round the end (Next) or the start (Previous) of the text
};

// From the selection [from, to): Next gives the first occurrence that starts at or after `to`,
// Previous the last one that ends at or before `from`; with none there, the first (last)
// occurrence of the whole text, wrapped. Nothing when the text holds none.
std::optional<Step> stepLiteral(const QString& text, const QString& sought, bool fold, qsizetype from, qsizetype to,
                                Direction direction);

// The same among the matches of a regular expression, in order of position. An empty match
// selects nothing, so it is passed over.
std::optional<Step> stepAmong(const QList<Match>& matches, qsizetype from, qsizetype to, Direction direction);

}  // namespace find
