#pragma once

#include <QChar>
#include <QList>
#include <QString>

// How well an answer copies what was sent: the answer aligned with the sent text by the fewest
// edits (each character kept, replaced, dropped or added), and the counts read from that
// alignment.
namespace practice {

// One step of the alignment. `sent` or `typed` is a null QChar where the step has none.
struct AlignedPair {
    QChar sent;
    QChar typed;
    friend bool operator==(const AlignedPair&, const AlignedPair&) = default;
};

// A sent character taken for another one, and how often.
struct Confusion {
    QChar sent;
    QChar typed;
    int count = 0;
    friend bool operator==(const Confusion&, const Confusion&) = default;
};

struct CopyScore {
    QList<AlignedPair> alignment;
    int sent = 0;      // characters sent (blanks between groups not counted)
    int right = 0;
    int missed = 0;    // sent and not typed
    int wrong = 0;     // sent and typed as another character
    int inserted = 0;  // typed where nothing was sent
    QList<Confusion> confusions;  // most frequent first, then in the order of the sent text

    // The share of the sent characters copied right, from 0 to 1 (1 for nothing sent).
    double fraction() const;
};

// Aligns `typed` with `sent` and scores it. Letter case does not count, and a run of blanks or
// line ends counts as one blank; blanks are aligned (so that groups stay apart) but not scored.
CopyScore scoreCopy(const QString& sent, const QString& typed);

// How long after a sent character ended its key was typed (for the characters typed for one,
// right or wrong), in milliseconds.
struct ResponseTime {
    QChar sent;
    double ms = 0;
    friend bool operator==(const ResponseTime&, const ResponseTime&) = default;
};
// `sentEndsMs` holds when each character of the sent text ended, `typedAtMs` when each character
// of the answer was typed (blanks left out of both, in their order), on one clock. Lists too
// short for the score leave the characters they lack out.
QList<ResponseTime> responseTimes(const CopyScore& score, const QList<double>& sentEndsMs, const QList<double>& typedAtMs);

// Each character's mean response time, the slowest first.
struct CharacterResponse {
    QChar character;
    int count = 0;
    double meanMs = 0;
};
QList<CharacterResponse> slowestFirst(const QList<ResponseTime>& times);

// Copy on paper: the user counts their own errors. The share right, from 0 to 1; more errors
// than characters gives 0, a negative count is taken as none.
double paperCopyFraction(int sentCharacters, int errors);

// The characters of `text` that are not blanks.
int countCharacters(const QString& text);

}  // namespace practice
