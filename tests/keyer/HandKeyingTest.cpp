// A straight key keyed by a human hand: random errors on every mark and gap, and a speed that
// changes, through the keyer and the real conversion with the shipped dictionaries.
#include "keyer/HandKeying.h"
#include "keyer/MorseKeyer.h"

#include <gtest/gtest.h>

#include <QTextStream>

#include <cstdio>

using keyer::KeyTime;
using keyer::MorseKeyer;
using namespace keying_test;

namespace {

// Keys the stretches from time `start` as the window does: the events with their times, and
// advance() whenever the keyer's next decision falls due while the key rests, taking back what
// the keyer takes back. The key then rests for good.
QString keyStraight(MorseKeyer& keyer, const std::vector<TimedStretch>& keyed, KeyTime start = KeyTime(1'000'000)) {
    KeyTime now = start;
    QString written;
    auto take = [&] {
        written.chop(keyer.takeRetracted());
        written += keyer.takeNotation();
    };
    auto restUntil = [&](KeyTime end) {
        while (const std::optional<KeyTime> due = keyer.nextDue()) {
            if (*due >= end) break;
            keyer.advance(*due);
            take();
        }
    };
    for (const TimedStretch& s : keyed) {
        if (s.mark) {
            keyer.pressKey(now);
            now += s.length;
            keyer.releaseKey(now);
        } else {
            restUntil(now + s.length);
            now += s.length;
        }
        take();
    }
    restUntil(now + KeyTime(60'000'000));
    take();
    return written;
}

QString trimmedEnd(QString text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

struct Sentence {
    const char* name;
    QString dictionary;
    QString text;
};

std::vector<Sentence> sentences() {
    return {{"Latin", "International.dic", latinSentence()}, {"Russian", "Russian.dic", russianSentence()}};
}

}  // namespace

// 500 runs of each sentence at each speed and error level, with the speed box at the keying
// speed and following on (the default). The table of success rates goes to standard output.
TEST(HandKeyingTest, SentencesDecodeDespiteRandomErrorsInEveryMarkAndGap) {
    constexpr int Runs = 500;
    const double speeds[] = {15, 20, 25, 30};
    const double errors[] = {0.10, 0.20, 0.30};
    QString table;
    QTextStream out(&table);
    out << "success rate in " << Runs << " runs   (speed box at the keying speed, following on)\n";
    out << "sentence   error   15 WPM   20 WPM   25 WPM   30 WPM\n";
    for (const Sentence& sentence : sentences()) {
        const ShippedMorse morse(sentence.dictionary);
        const std::vector<Stretch> rhythm = rhythmOf(morse.toMorse(sentence.text));
        for (const double error : errors) {
            out << QString(sentence.name).leftJustified(10) << " ±" << qRound(error * 100) << " %";
            for (const double wpm : speeds) {
                int right = 0;
                for (int run = 0; run < Runs; ++run) {
                    MorseKeyer keyer(wpm);
                    const Hand hand{wpm, wpm, error, std::uint32_t(run * 7919 + int(wpm) * 31 + int(error * 100))};
                    const QString keyed = keyStraight(keyer, keyedBy(rhythm, hand));
                    if (trimmedEnd(morse.toText(keyed)) == sentence.text) ++right;
                }
                const double rate = 100.0 * right / Runs;
                out << QString::number(rate, 'f', 1).rightJustified(8) << " %";
                if (error <= 0.20) {
                    EXPECT_GE(rate, 99.0) << sentence.name << " at " << wpm << " WPM, ±" << error * 100 << " %";
                }
            }
            out << "\n";
        }
    }
    out.flush();
    std::fputs(table.toUtf8().constData(), stdout);
    RecordProperty("successRates", table.toStdString());
}

// The compact form the keyer writes reads back through the same conversion.
TEST(HandKeyingTest, CompactFormDecodesLikeTheSpacedOne) {
    for (const Sentence& sentence : sentences()) {
        const ShippedMorse morse(sentence.dictionary);
        const std::vector<Stretch> rhythm = rhythmOf(morse.toMorse(sentence.text));
        for (std::uint32_t seed = 1; seed <= 50; ++seed) {
            SCOPED_TRACE(testing::Message() << sentence.name << ", seed " << seed);
            MorseKeyer keyer(20);
            keyer.setLayout(engine::morse::Layout::Compact);
            const QString keyed = keyStraight(keyer, keyedBy(rhythm, Hand{20, 20, 0.2, seed}));
            EXPECT_FALSE(keyed.contains("  "));
            EXPECT_EQ(trimmedEnd(morse.toText(keyed)), sentence.text) << keyed.toStdString();
            if (HasFailure()) return;
        }
    }
}

// One sentence keyed from 15 WPM at its start to 30 WPM at its end, the speed box at 15.
TEST(HandKeyingTest, FollowedSpeedKeepsUpWithAnOperatorWhoSpeedsUp) {
    const ShippedMorse morse("Russian.dic");
    const QString sentence = russianSentence();
    const std::vector<Stretch> rhythm = rhythmOf(morse.toMorse(sentence));
    for (const double error : {0.0, 0.10, 0.20}) {
        for (std::uint32_t seed = 1; seed <= 50; ++seed) {
            SCOPED_TRACE(testing::Message() << "±" << error * 100 << " %, seed " << seed);
            MorseKeyer followed(15);
            const std::vector<TimedStretch> keyed = keyedBy(rhythm, Hand{15, 30, error, seed});
            EXPECT_EQ(trimmedEnd(morse.toText(keyStraight(followed, keyed))), sentence);
            EXPECT_NEAR(followed.speed(), 30, 3);
            EXPECT_EQ(followed.shownSpeed(), qRound(followed.speed()));
            if (HasFailure()) return;
        }
    }

    MorseKeyer fixed(15);
    fixed.setSpeedFollowing(false);
    const QString keyed = keyStraight(fixed, keyedBy(rhythm, Hand{15, 30, 0, 1}));
    EXPECT_NE(trimmedEnd(morse.toText(keyed)), sentence) << "at 30 WPM a fixed 15 WPM reads dashes as dots";
    EXPECT_EQ(fixed.speed(), 15);
    EXPECT_EQ(fixed.shownSpeed(), 15);
}

namespace {

const QString Pangram = QStringLiteral("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG");

// Whether `decoded` reads `sentence` right from its second word on (the first may be lost while
// the keyer finds the hand's speed).
bool readsRightFromTheSecondWord(const QString& decoded, const QString& sentence) {
    const QString fromSecond = sentence.mid(sentence.indexOf(u' '));
    return trimmedEnd(decoded).endsWith(fromSecond);
}

// The stretches of `first` at `firstWpm`, a word gap, and `second` at `secondWpm`.
std::vector<TimedStretch> keyedWithAStep(const ShippedMorse& morse, const QString& first, double firstWpm,
                                         const QString& second, double secondWpm, double jitter, std::uint32_t seed) {
    std::vector<TimedStretch> keyed = keyedBy(rhythmOf(morse.toMorse(first)), Hand{firstWpm, firstWpm, jitter, seed});
    keyed.push_back({false, KeyTime(std::llround(7 * keyer::dotMicrosecondsAt(firstWpm)))});
    const Hand secondHand{secondWpm, secondWpm, jitter, seed + 1};
    for (const TimedStretch& s : keyedBy(rhythmOf(morse.toMorse(second)), secondHand)) keyed.push_back(s);
    return keyed;
}

}  // namespace

// Whatever the speed box says, following on reads the hand at its own speed from its first
// letters, and the box ends at the hand's speed.
TEST(HandKeyingTest, AnyHandIsReadWhateverSpeedTheBoxSeeds) {
    const ShippedMorse morse("International.dic");
    const std::vector<Stretch> rhythm = rhythmOf(morse.toMorse(Pangram));
    for (const double box : {5, 10, 20, 30}) {
        for (const double wpm : {8, 10, 12, 15, 20, 25, 30, 35, 40}) {
            for (std::uint32_t seed = 1; seed <= 20; ++seed) {
                SCOPED_TRACE(testing::Message() << "box " << box << ", keyed at " << wpm << " WPM, seed " << seed);
                MorseKeyer keyer(box);
                const QString decoded = morse.toText(keyStraight(keyer, keyedBy(rhythm, Hand{wpm, wpm, 0.15, seed})));
                EXPECT_TRUE(readsRightFromTheSecondWord(decoded, Pangram)) << decoded.toStdString();
                EXPECT_NEAR(keyer.shownSpeed(), wpm, 0.15 * wpm);
                if (HasFailure()) return;
            }
        }
    }
}

// A hand followed over the whole range, through drift and through steps of speed between words,
// with ±20 % on every element; the box at the starting speed.
TEST(HandKeyingTest, HandIsFollowedThroughDriftAndStepsOverTheWholeRange) {
    const ShippedMorse morse("International.dic");
    struct Case {
        double from, to;
        bool step;  // between the two halves; otherwise a drift over the whole sentence
    };
    const Case cases[] = {
        {5, 5, false}, {99, 99, false}, {5, 7, false}, {7, 5, false}, {80, 99, false}, {99, 80, false},
        {20, 28, false}, {40, 30, false},
        {15, 30, true}, {30, 15, true}, {40, 80, true}, {99, 50, true}, {6, 12, true},
    };
    const QString first = QStringLiteral("CQ CQ DE PARIS");
    const QString second = QStringLiteral("QRZ HERE BROWN FOX JUMPS");
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << (c.step ? " in a step" : " drifting")
                                            << ", seed " << seed);
            MorseKeyer keyer(c.from);
            if (c.step) {
                const QString decoded =
                    morse.toText(keyStraight(keyer, keyedWithAStep(morse, first, c.from, second, c.to, 0.2, seed)));
                EXPECT_TRUE(decoded.startsWith(first + u' ')) << decoded.toStdString();
                EXPECT_TRUE(readsRightFromTheSecondWord(decoded, second)) << decoded.toStdString();
            } else {
                const QString sentence = first + u' ' + second;
                const std::vector<Stretch> rhythm = rhythmOf(morse.toMorse(sentence));
                const QString keyed = keyStraight(keyer, keyedBy(rhythm, Hand{c.from, c.to, 0.2, seed}));
                EXPECT_EQ(trimmedEnd(morse.toText(keyed)), sentence);
            }
            EXPECT_NEAR(keyer.speed(), c.to, 0.15 * c.to);
            if (HasFailure()) return;
        }
    }
}

// Without following the box's speed holds, however the hand keys.
TEST(HandKeyingTest, WithoutFollowingTheBoxSpeedHolds) {
    const ShippedMorse morse("International.dic");
    MorseKeyer keyer(20);
    keyer.setSpeedFollowing(false);
    const QString keyed = keyStraight(keyer, keyedBy(rhythmOf(morse.toMorse(Pangram)), Hand{8, 8, 0.1, 1}));
    EXPECT_FALSE(readsRightFromTheSecondWord(morse.toText(keyed), Pangram)) << "at 20 WPM, 8 WPM dots read as dashes";
    EXPECT_EQ(keyer.speed(), 20);
}
