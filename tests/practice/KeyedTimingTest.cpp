#include "practice/KeyedTiming.h"

#include <gtest/gtest.h>

#include <QStringList>

using keyer::KeyTime;
using keyer::KeyTransition;

namespace {

constexpr double Dot = 60'000;  // 20 WPM

// Transitions from marks and gaps in ms, alternately: mark, gap, mark, ...
QList<KeyTransition> keyedMs(std::initializer_list<double> lengths) {
    QList<KeyTransition> run;
    double at = 500'000;
    bool mark = true;
    for (double ms : lengths) {
        if (mark) run.append({KeyTime(std::llround(at)), true});
        at += ms * 1000;
        if (mark) run.append({KeyTime(std::llround(at)), false});
        mark = !mark;
    }
    return run;
}

QString readMorse(const QString& code) {
    if (code == "-.-") return "K";
    if (code == "--") return "M";
    return {};
}

}  // namespace

// K (a dash held long, gaps short), a letter gap, M, a word gap, K again.
TEST(KeyedTimingTest, EachCharacterHasItsKeyedStretchesBesideTheIdealOnesAndTheirNumbers) {
    const auto run = practice::marksAndGaps(keyedMs({200, 50, 66, 50, 190, 190, 180, 60, 180, 500, 180, 60, 60, 60, 180}));
    const auto figures = practice::timingFigures(run, Dot);
    const auto characters = practice::characterTimings(run, figures, Dot, readMorse);
    ASSERT_EQ(characters.size(), 3);
    EXPECT_EQ(characters[0].letter, "K");
    EXPECT_EQ(characters[1].letter, "M");
    EXPECT_TRUE(characters[1].endsWord);
    EXPECT_FALSE(characters[2].hasGapAfter) << "nothing after the last mark";

    const practice::CharacterTiming& k = characters[0];
    ASSERT_EQ(k.keyed.size(), 6) << "three marks, two gaps inside, the gap after";
    EXPECT_DOUBLE_EQ(k.keyed[0].length, 200'000);
    EXPECT_DOUBLE_EQ(k.keyed[2].start, 250'000);
    EXPECT_FALSE(k.keyed[5].mark);
    EXPECT_DOUBLE_EQ(k.keyed[5].length, 190'000);
    const double ideal[] = {3, 1, 1, 1, 3, 3};
    ASSERT_EQ(k.ideal.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(k.ideal[i].length, ideal[i] * Dot) << i;
    EXPECT_DOUBLE_EQ(characters[1].ideal.last().length, 7 * Dot) << "a word gap is seven";
    EXPECT_EQ(characters[2].ideal.size(), 5);

    const QStringList csv = practice::timingCsv(characters, figures, Dot).split(QStringLiteral("\r\n"));
    EXPECT_EQ(csv[0], "character,letter,notation,kind,keyed ms,ideal ms,keyed dots");
    EXPECT_EQ(csv[1], "1,\"K\",\"-.-\",dash,200.0,180.0,3.33");
    EXPECT_EQ(csv[2], "1,\"K\",\"-.-\",element gap,50.0,60.0,0.83");
    EXPECT_EQ(csv[6], "1,\"K\",\"-.-\",letter gap,190.0,180.0,3.17");
    EXPECT_EQ(csv[10], "2,\"M\",\"--\",word gap,500.0,420.0,8.33");
    EXPECT_EQ(csv[15], "3,\"K\",\"-.-\",dash,180.0,180.0,3.00") << "the last mark has no gap after it";
    EXPECT_EQ(csv[16], "");
    EXPECT_EQ(csv[17], "figure,value,coefficient of variation");
    EXPECT_TRUE(csv[18].startsWith("speed wpm,"));
    EXPECT_TRUE(csv.contains(QStringLiteral("ambiguous characters,0,")));
}

TEST(KeyedTimingTest, KeyedNotationReadsAsLettersAndWords) {
    const struct {
        const char* notation;
        const char* letters;
    } cases[] = {
        {"- . -   - -       - . -", "KM K"},
        {"- . -   . . . . . . . .   - -", "K*M"},  // a code nothing reads
        {"   - -   ", "M"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(practice::lettersOf(c.notation, readMorse), c.letters) << c.notation;
}

TEST(KeyedTimingTest, TheRecordKeepsTheLastWordsOfTheKey) {
    practice::KeyingRecord record(2);
    EXPECT_EQ(record.dotMicroseconds(), 0);
    record.add({KeyTime(0), false}, Dot);
    EXPECT_TRUE(record.transitions().isEmpty()) << "a word starts with the key going down";
    auto word = [&](qint64 start) {
        for (int i = 0; i < 3; ++i) {
            record.add({KeyTime(start + i * 120'000), true}, Dot);
            record.add({KeyTime(start + i * 120'000 + 60'000), false}, Dot);
        }
    };
    word(0);
    word(1'000'000);
    EXPECT_EQ(record.transitions().size(), 12);
    record.add({KeyTime(1'300'000), false}, Dot);
    EXPECT_EQ(record.transitions().size(), 12) << "a repeated up changes nothing";
    word(2'000'000);
    ASSERT_EQ(record.transitions().size(), 12) << "the oldest word went";
    EXPECT_EQ(record.transitions().first().at, KeyTime(1'000'000));
    record.add({KeyTime(2'400'000), true}, Dot * 2);
    EXPECT_EQ(record.dotMicroseconds(), Dot * 2);
    EXPECT_EQ(record.transitions().first().at, KeyTime(1'000'000)) << "a rest under five dots is inside the word";
    record.clear();
    EXPECT_TRUE(record.transitions().isEmpty());
}
