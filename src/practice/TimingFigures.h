#pragma once

#include "keyer/KeyTime.h"

#include <QList>
#include <QString>

#include <optional>

// The figures of a keyed run: how long its marks and gaps were against the ideal, read from
// the key's transitions as the keyer heard them.
namespace practice {

// How many of a kind there were, their mean and their spread.
struct Spread {
    int count = 0;
    double mean = 0;       // in dots for gaps, in microseconds for marks
    double variation = 0;  // coefficient of variation: standard deviation / mean
};

// One character of the run as its marks and gaps read.
struct KeyedCharacter {
    QString notation;        // "." and "-"
    int firstMark = 0;       // index of its first mark in the run
    bool ambiguous = false;  // a mark or a gap of it lay near a threshold
    bool endsWord = false;
};

struct TimingFigures {
    // Nothing of the rest holds without a mark.
    bool hasMarks = false;
    double wpm = 0;
    double dotMicroseconds = 0;  // the unit the gaps are told in: the mean of a dot and of a gap inside a letter
    double weight = 0;           // dash to dot, ideally 3; 0 unless the run had both
    Spread dots;                 // microseconds
    Spread dashes;               // microseconds
    Spread elementGaps;          // in dots, ideally 1
    Spread letterGaps;           // ideally 3
    Spread wordGaps;             // ideally 7
    QList<KeyedCharacter> characters;
    QList<KeyedCharacter> ambiguousCharacters() const;
};

// The marks (key down) and the gaps between them of a list of transitions: a down followed by
// an up is a mark, an up followed by a down a gap; a repeated down or up is ignored. A mark
// still held at the end is left out.
struct MarksAndGaps {
    QList<keyer::KeyTime> marks;
    QList<keyer::KeyTime> gaps;  // gaps[i] lies between marks[i] and marks[i + 1]
};
MarksAndGaps marksAndGaps(const QList<keyer::KeyTransition>& transitions);

// The figures of a run. Dots and dashes are told apart at the midpoint of their mean lengths;
// gaps at two and five times the mean gap inside a letter. When all marks are alike (no mark
// twice as long as another), `heardDotMicroseconds` (the classifier's dot length, if given) or
// else the shortest gap says whether they are dots or dashes. A mark or gap counts as
// ambiguous within a fifth of a threshold.
TimingFigures timingFigures(const MarksAndGaps& run, std::optional<double> heardDotMicroseconds = std::nullopt);

}  // namespace practice
