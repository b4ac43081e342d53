// The decoder's locks as the user writes them.
#include "sound/listen/DecoderLockText.h"

#include <gtest/gtest.h>

using listen::LockProblem;

TEST(DecoderLockTextTest, SpeedsRangesAndPitchesAreReadAndWrittenBack) {
    struct Case {
        const char* speed;
        LockProblem problem;
        std::optional<double> wpm;
        std::optional<double> slowest, fastest;
        const char* writtenBack;
    };
    const Case cases[] = {
        {"", LockProblem::None, {}, {}, {}, ""},
        {" 20 ", LockProblem::None, 20.0, {}, {}, "20"},
        {"12,5", LockProblem::None, 12.5, {}, {}, "12.5"},
        {"15-25", LockProblem::None, {}, 15.0, 25.0, "15-25"},
        {"15 - 25", LockProblem::None, {}, 15.0, 25.0, "15-25"},
        {"4", LockProblem::OutOfRange, {}, {}, {}, nullptr},
        {"2-30", LockProblem::OutOfRange, {}, {}, {}, nullptr},
        {"25-15", LockProblem::SlowerNotFirst, {}, {}, {}, nullptr},
        {"fast", LockProblem::NotANumber, {}, {}, {}, nullptr},
        {"-20", LockProblem::NotANumber, {}, {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        recording::DecoderLocks locks{30.0, 700.0};  // a problem leaves them as they were
        EXPECT_EQ(listen::readSpeedLock(c.speed, locks), c.problem);
        if (!c.writtenBack) {
            EXPECT_EQ(locks.wpm, 30.0);
            continue;
        }
        EXPECT_EQ(locks.wpm, c.wpm);
        EXPECT_EQ(locks.wpmRange.has_value(), c.slowest.has_value());
        if (locks.wpmRange) {
            EXPECT_EQ(locks.wpmRange->slowest, *c.slowest);
            EXPECT_EQ(locks.wpmRange->fastest, *c.fastest);
        }
        EXPECT_EQ(listen::speedLockText(locks), c.writtenBack);
        EXPECT_EQ(locks.toneHz, 700.0);
    }

    recording::DecoderLocks locks;
    EXPECT_EQ(listen::readPitchLock("950", locks), LockProblem::None);
    EXPECT_EQ(listen::pitchLockText(locks), "950");
    EXPECT_EQ(listen::readPitchLock("200", locks), LockProblem::OutOfRange);
    EXPECT_EQ(listen::readPitchLock("high", locks), LockProblem::NotANumber);
    EXPECT_EQ(locks.toneHz, 950.0);
    EXPECT_EQ(listen::readPitchLock("", locks), LockProblem::None);
    EXPECT_FALSE(locks.toneHz);
}
