// What the straight key writes and when, as the window sees it through MorseKeyer.
#include "keyer/HandKeying.h"
#include "keyer/MorseKeyer.h"

#include <gtest/gtest.h>

using keyer::Element;
using keyer::KeyTime;
using keyer::KeyTransition;
using keyer::MorseKeyer;
using namespace std::chrono_literals;

namespace {

// At 20 WPM a dot is 60 ms: marks from 120 ms are dashes, rests from 120 ms end a letter and
// from 300 ms a word.
constexpr KeyTime Dot = 60ms;

struct Step {
    KeyTime at;
    enum { Press, Release, Advance } what;
    const char* written;  // what the step writes
};

}  // namespace

TEST(StraightKeyTest, EachDecisionIsWrittenTheMomentItIsMade) {
    const KeyTime t0 = 5s;
    const Step steps[] = {
        {t0, Step::Press, ""},
        {t0 + 119ms, Step::Release, "."},           // just short of two dots
        {t0 + 119ms + 119ms, Step::Press, " "},     // a gap just short of two dots joins
        {t0 + 238ms + 120ms, Step::Release, "-"},   // two dots exactly: a dash
        {t0 + 358ms + 119ms, Step::Advance, ""},
        {t0 + 358ms + 120ms, Step::Advance, "   "}, // resting two dots ends the letter
        {t0 + 358ms + 299ms, Step::Advance, ""},
        {t0 + 358ms + 300ms, Step::Advance, "    "},// five dots end the word
        {t0 + 60s, Step::Advance, ""},              // and a resting key writes no more
        {t0 + 61s, Step::Press, ""},
        {t0 + 61s + 60ms, Step::Release, "."},
        {t0 + 61s + 60ms + 250ms, Step::Press, "   "},  // the letter end written on the press
        {t0 + 61s + 370ms, Step::Release, "."},
    };
    MorseKeyer keyer(20);
    keyer.setSpeedFollowing(false);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << (step.at - t0).count() << " µs");
        switch (step.what) {
        case Step::Press: keyer.pressKey(step.at); break;
        case Step::Release: keyer.releaseKey(step.at); break;
        case Step::Advance: keyer.advance(step.at); break;
        }
        EXPECT_EQ(keyer.takeNotation(), step.written);
    }
}

TEST(StraightKeyTest, NextDueNamesEveryDecisionAndNothingOnceTheWordHasEnded) {
    MorseKeyer keyer(20);
    keyer.setSpeedFollowing(false);
    EXPECT_EQ(keyer.nextDue(), std::nullopt) << "nothing before the first mark";
    keyer.pressKey(1s);
    EXPECT_EQ(keyer.nextDue(), 1s + 2 * Dot) << "the held dot turns into a dash";
    EXPECT_EQ(keyer.currentElement(1s + 119ms), Element::Dot);
    EXPECT_EQ(keyer.currentElement(1s + 120ms), Element::Dash);
    keyer.advance(1s + 2 * Dot);
    EXPECT_EQ(keyer.nextDue(), std::nullopt) << "a held dash stays a dash";
    keyer.releaseKey(1s + 200ms);
    EXPECT_EQ(keyer.currentElement(1s + 200ms), std::nullopt);
    EXPECT_EQ(keyer.nextDue(), 1s + 200ms + 2 * Dot);
    keyer.advance(*keyer.nextDue());
    EXPECT_EQ(keyer.nextDue(), 1s + 200ms + 5 * Dot);
    keyer.advance(*keyer.nextDue());
    EXPECT_EQ(keyer.nextDue(), std::nullopt);
    EXPECT_EQ(keyer.takeNotation(), "-       ");
    EXPECT_EQ(keyer.takeTransitions(), (std::vector<KeyTransition>{{1s, true}, {1s + 200ms, false}}));
}

// The window's timer comes late, or not at all: the same text, and a single word end however
// long the key rests.
TEST(StraightKeyTest, AnIdleKeyWritesOneWordEndOnly) {
    for (const KeyTime tick : {1ms, 60ms, 1000ms}) {
        SCOPED_TRACE(tick.count());
        MorseKeyer keyer(20);
        keyer.pressKey(0ms);
        keyer.releaseKey(50ms);
        for (KeyTime now = 50ms; now < 10s; now += tick) keyer.advance(now);
        EXPECT_EQ(keyer.takeNotation(), ".       ");
        EXPECT_EQ(keyer.nextDue(), std::nullopt);
    }
}

TEST(StraightKeyTest, CompactLayoutWritesLettersTogetherAndWordsWithASlash) {
    MorseKeyer keyer(20);
    keyer.setLayout(engine::morse::Layout::Compact);
    KeyTime now = 1s;
    QString written;
    // "AN E", with letter and word rests decided by the timer.
    for (const char* word : {".- -.", "."}) {
        for (const char* c = word; *c; ++c) {
            if (*c == ' ') {
                keyer.advance(now += 3 * Dot);
                continue;
            }
            keyer.pressKey(now);
            keyer.releaseKey(now += (*c == '.' ? 1 : 3) * Dot);
            now += Dot;
            written += keyer.takeNotation();
        }
        keyer.advance(now += 7 * Dot);
        written += keyer.takeNotation();
    }
    EXPECT_EQ(written, ".- -. / . / ");
}

TEST(StraightKeyTest, StopEndsTheLetterAndAHeldMark) {
    MorseKeyer keyer(20);
    keyer.pressKey(1s);
    keyer.releaseKey(1s + 60ms);
    keyer.pressKey(1s + 120ms);
    keyer.stop(1s + 400ms);
    EXPECT_EQ(keyer.takeNotation(), ". -   ");
    EXPECT_FALSE(keyer.isKeyDown());
    EXPECT_EQ(keyer.takeTransitions().back(), (KeyTransition{1s + 400ms, false}));
    EXPECT_EQ(keyer.nextDue(), std::nullopt);
    keyer.advance(10s);
    EXPECT_EQ(keyer.takeNotation(), "") << "no word end after a stop";
}

TEST(StraightKeyTest, EventsOutOfPlaceChangeNothing) {
    MorseKeyer keyer(20);
    keyer.releaseKey(1s);  // up while up
    keyer.pressKey(2s);
    keyer.pressKey(2s + 10ms);  // down while down: the mark runs from the first press
    keyer.releaseKey(1s);       // a time that goes back counts as the latest one
    EXPECT_EQ(keyer.takeNotation(), ".");
    EXPECT_EQ(keyer.takeTransitions(), (std::vector<KeyTransition>{{2s, true}, {2s + 10ms, false}}));
    keyer.pressPaddle(keyer::Paddle::Dot, 3s);  // the paddles are not the input
    EXPECT_FALSE(keyer.isKeyDown());
    EXPECT_EQ(keyer.takeNotation(), "");
}

TEST(StraightKeyTest, FollowedSpeedIsShownAndTheSpeedBoxShowingItBackKeepsIt) {
    MorseKeyer keyer(20);
    // A word of dots and dashes at 25 WPM (48 ms a dot).
    KeyTime now = 1s;
    for (int i = 0; i < 40; ++i) {
        keyer.pressKey(now);
        keyer.releaseKey(now += (i % 3 == 0 ? 3 : 1) * 48ms);
        now += 48ms;
    }
    EXPECT_EQ(keyer.shownSpeed(), 25);
    const double followed = keyer.speed();
    // A key held for two seconds, and a stumble of a mark far too short, teach nothing.
    keyer.pressKey(now += 2 * 48ms);  // after a letter gap of three dots
    keyer.releaseKey(now += 2s);
    keyer.pressKey(now += 48ms);
    keyer.releaseKey(now += 5ms);
    EXPECT_NEAR(keyer.speed(), followed, 0.5);
    EXPECT_TRUE(keyer.takeNotation().endsWith("- ."));
    const double afterOutliers = keyer.speed();
    keyer.setSpeed(25);  // the speed box now shows 25 and hands it back
    EXPECT_EQ(keyer.speed(), afterOutliers);
    keyer.setSpeed(18);  // the user typed a new speed
    EXPECT_EQ(keyer.speed(), 18);
    keyer.setSpeed(0);   // not a speed
    keyer.setSpeed(-3);
    EXPECT_EQ(keyer.speed(), 18);
    keyer.setSpeed(1000);  // brought into the speed box's range
    EXPECT_EQ(keyer.speed(), 300);
}

// The speed box at 5 WPM (a dot of 240 ms) and a hand at 20: the first marks of "C" all read as
// dots, until the third shows the hand's dots and dashes; what they wrote is taken back and
// written again at the hand's speed, and the rest of the letter follows at it.
TEST(StraightKeyTest, FirstMarksMisreadAtTheBoxSpeedAreWrittenAgainAtTheHandsSpeed) {
    MorseKeyer keyer(5);
    KeyTime at = 1s;
    auto mark = [&](KeyTime length) {
        keyer.pressKey(at);
        at += length;
        keyer.releaseKey(at);
        at += Dot;
    };
    mark(3 * Dot);
    mark(Dot);
    EXPECT_EQ(keyer.takeRetracted(), 0);
    EXPECT_EQ(keyer.takeNotation(), ". .") << "read at 5 WPM";
    mark(3 * Dot);
    EXPECT_EQ(keyer.takeRetracted(), 3);
    EXPECT_EQ(keyer.takeNotation(), "- . -");
    mark(Dot);
    keyer.advance(at + 10 * Dot);
    EXPECT_EQ(keyer.takeRetracted(), 0);
    EXPECT_EQ(keyer.takeNotation(), " .   " + QString(4, u' '));
}
