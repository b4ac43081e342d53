#pragma once

#include "keyer/KeyTime.h"
#include "practice/TimingFigures.h"

#include <QList>
#include <QString>

#include <functional>

// A keyed run as its timing picture draws it and as its numbers are exported: each character's
// marks and gaps against the ideal ones at the speed the key heard; and the last words of a key.
namespace practice {

// A mark or a gap, from the start of its character, in microseconds.
struct TimedStretch {
    double start = 0;
    double length = 0;
    bool mark = true;
};

struct CharacterTiming {
    QString notation;  // "." and "-"
    QString letter;    // what it reads as ("" when nothing was asked or nothing reads it)
    bool ambiguous = false;
    bool endsWord = false;
    bool hasGapAfter = false;      // false for the last character of the run
    QList<TimedStretch> keyed;     // its marks and the gaps between them, then the gap after it
    QList<TimedStretch> ideal;     // the same elements at the ideal lengths
};

// What a character's notation reads as; "" for none.
using Reading = std::function<QString(const QString& notation)>;

// The letters of keyed Morse in spaced notation (elements one blank apart, letters three,
// words seven or more), words one blank apart; a letter that reads as nothing is "*".
QString lettersOf(const QString& spacedNotation, const Reading& reading);

// The characters of a run: `figures` (from `run`) tells which marks make which character, and
// `idealDotMicroseconds` the dot the ideal lengths are drawn at (a dash three, a gap inside a
// letter one, after a letter three, after a word seven).
QList<CharacterTiming> characterTimings(const MarksAndGaps& run, const TimingFigures& figures,
                                        double idealDotMicroseconds, const Reading& reading = {});

// The run's numbers: one line a mark or gap (its character, kind, keyed and ideal length in
// milliseconds, keyed length in ideal dots), then the figures (speed, weight, gaps in dots,
// spreads as coefficients of variation). Comma-separated, the decimal point a point, CR LF.
QString timingCsv(const QList<CharacterTiming>& characters, const TimingFigures& figures,
                  double idealDotMicroseconds);

// The transitions of a key's last words: a rest of five dots or more (at the dot given with
// the transition that ends it) starts a new word, and the oldest words go once there are more
// than `words`.
class KeyingRecord {
public:
    explicit KeyingRecord(int words = 10) : words_(words) {}

    void add(const keyer::KeyTransition& transition, double dotMicroseconds);
    const QList<keyer::KeyTransition>& transitions() const { return transitions_; }
    // The dot the key heard at the last transition (0 before any).
    double dotMicroseconds() const { return dot_; }
    void clear();

private:
    int words_;
    QList<keyer::KeyTransition> transitions_;
    QList<qsizetype> wordStarts_;  // indexes into transitions_ of each word's first down
    double dot_ = 0;
};

}  // namespace practice
