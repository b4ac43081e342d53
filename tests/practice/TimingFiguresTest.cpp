#include "practice/TimingFigures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

using keyer::KeyTime;
using keyer::KeyTransition;

namespace {

// A fist: each kind of mark and gap as so many dots of 60 ms (20 WPM), every one of a kind
// alternately `jitter` longer and shorter than that.
struct Fist {
    const char* what;
    double dot, dash, elementGap, letterGap, wordGap;
    double jitter;
};

enum Kind { DotKind, DashKind, ElementGapKind, LetterGapKind, WordGapKind, Kinds };

// The key's transitions for spaced notation ("." "-", one blank between elements, three
// between letters, seven between words), keyed by `fist`; `counts` gets how many of each kind.
QList<KeyTransition> keyed(const QString& notation, const Fist& fist, int counts[Kinds]) {
    const double lengths[Kinds] = {fist.dot, fist.dash, fist.elementGap, fist.letterGap, fist.wordGap};
    for (int k = 0; k < Kinds; ++k) counts[k] = 0;
    QList<KeyTransition> transitions;
    double at = 1'000'000;
    auto stretch = [&](Kind kind) {
        const double sign = counts[kind]++ % 2 == 0 ? 1 : -1;
        return lengths[kind] * (1 + sign * fist.jitter) * 60'000;
    };
    const QString trimmed = notation.trimmed();
    for (qsizetype i = 0; i < trimmed.size();) {
        if (trimmed[i] != u' ') {
            transitions.append({KeyTime(std::llround(at)), true});
            at += stretch(trimmed[i] == u'.' ? DotKind : DashKind);
            transitions.append({KeyTime(std::llround(at)), false});
            ++i;
            continue;
        }
        qsizetype blanks = 0;
        while (trimmed[i + blanks] == u' ') ++blanks;
        at += stretch(blanks >= 7 ? WordGapKind : blanks >= 3 ? LetterGapKind : ElementGapKind);
        i += blanks;
    }
    return transitions;
}

// The spread of `n` values alternately 1 + j and 1 - j, starting long.
practice::Spread alternating(int n, double j) {
    const double mean = 1 + j * (n % 2) / n;
    double squares = 0;
    for (int i = 0; i < n; ++i) squares += std::pow((i % 2 == 0 ? 1 + j : 1 - j) - mean, 2);
    return {n, mean, std::sqrt(squares / n) / mean};
}

void expectWithinTwoPercent(double measured, double known, const char* what) {
    EXPECT_NEAR(measured, known, 0.02 * std::abs(known)) << what;
}

}  // namespace

TEST(TimingFiguresTest, AKeyedRunGivesItsSpeedWeightGapsAndSpreadWithinTwoPercent) {
    // PARIS four times, spaced notation by hand.
    const QString paris = QStringLiteral(". - - .   . -   . - .   . .   . . .");
    const QString run = QStringList{paris, paris, paris, paris}.join(QStringLiteral("       "));
    const Fist fists[] = {
        {"an even fist", 1, 3, 1, 3, 7, 0.10},
        {"a heavy fist that runs its letters together", 1.2, 4.2, 0.8, 2.4, 6, 0.05},
        {"a steady machine", 1, 3, 1, 3, 7, 0},
    };
    for (const Fist& fist : fists) {
        SCOPED_TRACE(fist.what);
        int counts[Kinds];
        const auto figures = practice::timingFigures(practice::marksAndGaps(keyed(run, fist, counts)));
        ASSERT_TRUE(figures.hasMarks);
        auto known = [&](Kind kind, double dots) { return dots * alternating(counts[kind], fist.jitter).mean; };
        const double unit = (known(DotKind, fist.dot) + known(ElementGapKind, fist.elementGap)) / 2;
        expectWithinTwoPercent(figures.wpm, 20 / unit, "speed");
        expectWithinTwoPercent(figures.weight, known(DashKind, fist.dash) / known(DotKind, fist.dot), "weight");
        expectWithinTwoPercent(figures.elementGaps.mean, known(ElementGapKind, fist.elementGap) / unit, "element gap");
        expectWithinTwoPercent(figures.letterGaps.mean, known(LetterGapKind, fist.letterGap) / unit, "letter gap");
        expectWithinTwoPercent(figures.wordGaps.mean, known(WordGapKind, fist.wordGap) / unit, "word gap");
        const Kind kinds[] = {DotKind, DashKind, ElementGapKind, LetterGapKind, WordGapKind};
        const practice::Spread* spreads[] = {&figures.dots, &figures.dashes, &figures.elementGaps,
                                             &figures.letterGaps, &figures.wordGaps};
        for (int k = 0; k < Kinds; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(spreads[k]->count, counts[kinds[k]]);
            EXPECT_NEAR(spreads[k]->variation, alternating(counts[kinds[k]], fist.jitter).variation, 0.002);
        }
        ASSERT_EQ(figures.characters.size(), 20);
        EXPECT_EQ(figures.characters[0].notation, ".--.");
        EXPECT_EQ(figures.characters[4].notation, "...");
        EXPECT_TRUE(figures.characters[4].endsWord);
        EXPECT_FALSE(figures.characters[3].endsWord);
        EXPECT_TRUE(figures.ambiguousCharacters().isEmpty());
    }
}

TEST(TimingFiguresTest, CharactersWhoseMarksOrGapsLieNearAThresholdReadAsAmbiguous) {
    const Fist even{"even", 1, 3, 1, 3, 7, 0};
    int counts[Kinds];
    // K, then N with its dash held only two dots, then R whose second gap is nearly two dots,
    // then two clean Ks.
    QList<KeyTransition> run = keyed(QStringLiteral("- . -   - .   . - .   - . -   - . -"), even, counts);
    const KeyTime dashOfN = run[7].at - run[6].at;
    for (qsizetype i = 7; i < run.size(); ++i) run[i].at -= dashOfN / 3;
    const KeyTime stretch = KeyTime(50'000);
    for (qsizetype i = 14; i < run.size(); ++i) run[i].at += stretch;

    const auto figures = practice::timingFigures(practice::marksAndGaps(run));
    ASSERT_EQ(figures.characters.size(), 5);
    EXPECT_FALSE(figures.characters[0].ambiguous) << "K is clean";
    EXPECT_TRUE(figures.characters[1].ambiguous) << "a dash of two dots";
    EXPECT_TRUE(figures.characters[2].ambiguous) << "a gap of nearly two dots";
    EXPECT_EQ(figures.characters[2].notation, ".-.");
    ASSERT_EQ(figures.ambiguousCharacters().size(), 2);
    EXPECT_EQ(figures.ambiguousCharacters()[1].firstMark, 5);
}

TEST(TimingFiguresTest, RunsOfOneKindOfMarkAndBrokenTransitions) {
    const Fist even{"even", 1, 3, 1, 3, 7, 0};
    int counts[Kinds];
    const auto dots = practice::timingFigures(practice::marksAndGaps(keyed(". . . .   . .", even, counts)));
    EXPECT_EQ(dots.characters.size(), 2);
    EXPECT_EQ(dots.characters[0].notation, "....") << "marks as long as the gaps are dots";
    EXPECT_EQ(dots.weight, 0) << "no weight without both kinds";
    expectWithinTwoPercent(dots.wpm, 20, "speed");

    const auto dashes = practice::timingFigures(practice::marksAndGaps(keyed("- - -   -", even, counts)));
    EXPECT_EQ(dashes.characters[0].notation, "---") << "marks three times the gaps are dashes";
    const auto heard = practice::timingFigures(practice::marksAndGaps(keyed("-", even, counts)), 60'000);
    EXPECT_EQ(heard.characters[0].notation, "-") << "one mark, read by the speed the classifier heard";

    EXPECT_FALSE(practice::timingFigures({}).hasMarks);
    // Repeated downs and ups are ignored; a mark held at the end is left out.
    const QList<KeyTransition> broken{{KeyTime(0), true},        {KeyTime(10), true},  {KeyTime(60), false},
                                      {KeyTime(70), false},      {KeyTime(120), true}, {KeyTime(300), false},
                                      {KeyTime(400), true}};
    const auto run = practice::marksAndGaps(broken);
    EXPECT_EQ(run.marks, (QList<KeyTime>{KeyTime(60), KeyTime(180)}));
    EXPECT_EQ(run.gaps, QList<KeyTime>{KeyTime(60)});
}
