#include "practice/TimingFigures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace practice {

namespace {

// How near a threshold (as a share of it) a length reads as ambiguous.
constexpr double AmbiguousBand = 0.2;

double us(keyer::KeyTime t) { return static_cast<double>(t.count()); }

Spread spreadOf(const QList<double>& values) {
    Spread s;
    s.count = static_cast<int>(values.size());
    if (values.isEmpty()) return s;
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / s.count;
    double squares = 0;
    for (double v : values) squares += (v - s.mean) * (v - s.mean);
    s.variation = s.mean > 0 ? std::sqrt(squares / s.count) / s.mean : 0;
    return s;
}

double meanOf(const QList<double>& values) { return spreadOf(values).mean; }

bool near(double length, double threshold) {
    return std::abs(length - threshold) < AmbiguousBand * threshold;
}

// The length that parts dots from dashes.
double dashThreshold(const QList<double>& marks, const QList<double>& gaps, std::optional<double> heardDot) {
    const auto [shortest, longest] = std::minmax_element(marks.begin(), marks.end());
    if (*longest >= 2 * *shortest) {
        // Two kinds: the midpoint of their means, found again until it stays.
        double threshold = (*shortest + *longest) / 2;
        for (int round = 0; round < 20; ++round) {
            QList<double> dots, dashes;
            for (double m : marks) (m < threshold ? dots : dashes).append(m);
            const double next = (meanOf(dots) + meanOf(dashes)) / 2;
            if (next == threshold) break;
            threshold = next;
        }
        return threshold;
    }
    // All alike: dots if they are nearer one dot than three.
    double dot = heardDot.value_or(0);
    if (dot <= 0) dot = gaps.isEmpty() ? meanOf(marks) : *std::min_element(gaps.begin(), gaps.end());
    // The threshold stays past every mark, at two dots where that is enough.
    return meanOf(marks) < 2 * dot ? std::max(2 * dot, *longest * 1.01) : std::min(2 * dot, *shortest * 0.99);
}

}  // namespace

QList<KeyedCharacter> TimingFigures::ambiguousCharacters() const {
    QList<KeyedCharacter> found;
    for (const KeyedCharacter& c : characters)
        if (c.ambiguous) found.append(c);
    return found;
}

MarksAndGaps marksAndGaps(const QList<keyer::KeyTransition>& transitions) {
    MarksAndGaps run;
    std::optional<keyer::KeyTime> downAt;
    std::optional<keyer::KeyTime> upAt;
    for (const keyer::KeyTransition& t : transitions) {
        if (t.down && !downAt) {
            if (upAt) run.gaps.append(t.at - *upAt);
            downAt = t.at;
            upAt.reset();
        } else if (!t.down && downAt) {
            run.marks.append(t.at - *downAt);
            upAt = t.at;
            downAt.reset();
        }
    }
    if (run.gaps.size() >= run.marks.size() && !run.gaps.isEmpty()) run.gaps.removeLast();  // before a held mark
    return run;
}

TimingFigures timingFigures(const MarksAndGaps& run, std::optional<double> heardDot) {
    TimingFigures f;
    QList<double> marks, gaps;
    for (keyer::KeyTime m : run.marks) marks.append(us(m));
    for (qsizetype i = 0; i < run.gaps.size() && i + 1 < run.marks.size(); ++i) gaps.append(us(run.gaps[i]));
    if (marks.isEmpty()) return f;
    f.hasMarks = true;

    const double dashFrom = dashThreshold(marks, gaps, heardDot);
    QList<double> dots, dashes;
    for (double m : marks) (m < dashFrom ? dots : dashes).append(m);
    f.dots = spreadOf(dots);
    f.dashes = spreadOf(dashes);
    const double markDot = dots.isEmpty() ? f.dashes.mean / 3 : f.dots.mean;

    // The gap inside a letter, found again from the gaps read as such until it stays; it starts
    // from the shortest gap (a flick of the key under a quarter dot aside), so that a hand with
    // short gaps does not have its letter gaps taken for them.
    double gapDot = markDot;
    for (double g : gaps)
        if (g >= markDot / 4) gapDot = std::min(gapDot, g);
    for (int round = 0; round < 20; ++round) {
        QList<double> inside;
        for (double g : gaps)
            if (g < 2 * gapDot) inside.append(g);
        const double next = inside.isEmpty() ? gapDot : meanOf(inside);
        if (next == gapDot) break;
        gapDot = next;
    }
    f.dotMicroseconds = gaps.isEmpty() ? markDot : (markDot + gapDot) / 2;
    f.wpm = keyer::wpmForDot(f.dotMicroseconds);
    f.weight = dots.isEmpty() || dashes.isEmpty() ? 0 : f.dashes.mean / f.dots.mean;

    QList<double> elementGaps, letterGaps, wordGaps;
    KeyedCharacter current;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        current.notation += marks[i] < dashFrom ? u'.' : u'-';
        if (near(marks[i], dashFrom)) current.ambiguous = true;
        if (i >= gaps.size()) break;
        const double g = gaps[i];
        if (near(g, 2 * gapDot) || near(g, 5 * gapDot)) current.ambiguous = true;
        if (g < 2 * gapDot) {
            elementGaps.append(g / f.dotMicroseconds);
            continue;
        }
        current.endsWord = g >= 5 * gapDot;
        (current.endsWord ? wordGaps : letterGaps).append(g / f.dotMicroseconds);
        f.characters.append(current);
        current = KeyedCharacter{};
        current.firstMark = static_cast<int>(i + 1);
    }
    f.characters.append(current);
    f.elementGaps = spreadOf(elementGaps);
    f.letterGaps = spreadOf(letterGaps);
    f.wordGaps = spreadOf(wordGaps);
    return f;
}

}  // namespace practice
