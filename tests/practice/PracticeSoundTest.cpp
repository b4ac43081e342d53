#include "practice/PracticeSound.h"

#include <gtest/gtest.h>

// Each character ends with its last mark, heard to the mark's half-amplitude point half a fall
// after its boundary: K (nine dots), then M after a letter gap or a word gap, at 20 WPM.
TEST(PracticeSoundTest, EachCharacterEndsWhereItsLastMarkIsHeardToEnd) {
    sound::ToneSettings tone;
    tone.wpm = 20;
    tone.riseMs = 5;
    const double halfRise = 2.5;
    const struct {
        const char* morse;
        QList<double> ends;
    } cases[] = {
        {"- . -   - -", {540, 1140}},
        {"- . -       - -", {540, 1380}},
        {"   . ", {240}},  // blanks before it sound as silence
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.morse);
        const QList<double> ends = practice::characterEndsMs(c.morse, tone);
        ASSERT_EQ(ends.size(), c.ends.size());
        for (qsizetype i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i], c.ends[i] + halfRise, 0.05) << i;
    }
}
