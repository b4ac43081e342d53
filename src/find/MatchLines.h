#pragma once

#include "find/RegExp.h"

#include <QList>
#include <QString>

// What the match list shows, without the window: its text, and which match each of its lines
// belongs to.
namespace find {

// The most matches the list shows: its count is a 16-bit number.
inline constexpr int MaxListedMatches = 32767;

// The words the list is written with, from the interface language.
struct MatchListWords {
    QString title;         // the first line
    QString before;        // before a match's position
    QString between;       // between the position and the match
    QString nothingFound;  // the whole text when there is no match
};

// The title on the first line, then a line for each match ("Found at 3: ABC."), or
// `nothingFound` alone.
QString matchListText(const QList<Match>& matches, const MatchListWords& words);

// The line of the list where each match's line starts, and last the line after them all: the
// title is line 0, and a match whose text holds line breaks takes as many lines more.
QList<int> firstLinesOf(const QList<Match>& matches);
// The match shown on `line`, or -1 (the title, or past the end).
int matchOnLine(const QList<int>& firstLines, int line);

}  // namespace find
