// The iambic paddles through MorseKeyer: the elements they make, and how they are written.
#include "keyer/HandKeying.h"
#include "keyer/MorseKeyer.h"

#include <gtest/gtest.h>

using keyer::IambicMode;
using keyer::KeyInput;
using keyer::KeyTime;
using keyer::KeyTransition;
using keyer::MorseKeyer;
using keyer::Paddle;
using namespace std::chrono_literals;

namespace {

struct PaddleEvent {
    int ms;  // from the start
    Paddle paddle;
    bool press;
};

struct Keyed {
    QString notation;
    std::vector<KeyTransition> transitions;  // with times from the start
};

constexpr KeyTime Start = 10s;

// The events at their times, with advance() whenever something falls due between them (as the
// window's timer does), then the keyer left to rest until it has nothing more to do.
Keyed play(MorseKeyer& keyer, const std::vector<PaddleEvent>& events) {
    Keyed keyed;
    auto runUntil = [&](KeyTime end) {
        while (const std::optional<KeyTime> due = keyer.nextDue()) {
            if (*due > end) break;
            keyer.advance(*due);
        }
    };
    for (const PaddleEvent& e : events) {
        const KeyTime at = Start + std::chrono::milliseconds(e.ms);
        runUntil(at);
        if (e.press) keyer.pressPaddle(e.paddle, at);
        else keyer.releasePaddle(e.paddle, at);
    }
    runUntil(Start + 600s);
    keyed.notation = keyer.takeNotation();
    for (KeyTransition t : keyer.takeTransitions()) keyed.transitions.push_back({t.at - Start, t.down});
    return keyed;
}

MorseKeyer paddles(double wpm, IambicMode mode = IambicMode::A) {
    MorseKeyer keyer(wpm);
    keyer.setInput(KeyInput::Paddles, 0s);
    keyer.setIambicMode(mode);
    return keyer;
}

// Key down for each mark and up after it, the marks `pattern` ("." a dot, "-" a dash) one dot apart.
std::vector<KeyTransition> elements(const char* pattern, KeyTime dot, KeyTime from = 0s) {
    std::vector<KeyTransition> transitions;
    for (const char* c = pattern; *c; ++c) {
        transitions.push_back({from, true});
        from += dot * (*c == '.' ? 1 : 3);
        transitions.push_back({from, false});
        from += dot;
    }
    return transitions;
}

}  // namespace

TEST(PaddlesTest, HeldPaddleRepeatsItsElementAtTheSetSpeed) {
    struct Case {
        double wpm;
        Paddle paddle;
        int heldMs;
        const char* pattern;
        const char* notation;
    };
    const Case cases[] = {
        {20, Paddle::Dot, 530, ".....", ". . . . .       "},  // 60 ms dots, a new one every 120 ms
        {30, Paddle::Dot, 530, ".......", ". . . . . . .       "},  // 40 ms dots, every 80 ms
        {20, Paddle::Dash, 600, "---", "- - -       "},  // 180 ms dashes, every 240 ms
        {20, Paddle::Dot, 1, ".", ".       "},           // a tap gives a whole dot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wpm << " WPM, " << c.pattern);
        MorseKeyer keyer = paddles(c.wpm);
        const Keyed keyed = play(keyer, {{0, c.paddle, true}, {c.heldMs, c.paddle, false}});
        const KeyTime dot = std::chrono::microseconds(std::llround(keyer::dotMicrosecondsAt(c.wpm)));
        EXPECT_EQ(keyed.transitions, elements(c.pattern, dot));
        EXPECT_EQ(keyed.notation, c.notation);
    }
}

TEST(PaddlesTest, SqueezeAlternatesStartingWithThePaddlePressedFirst) {
    for (const IambicMode mode : {IambicMode::A, IambicMode::B}) {
        MorseKeyer keyer = paddles(20, mode);
        // Dot first, dash 20 ms later; both let go at 1010 ms, during the sixth element (a dash
        // from 840 to 1020 ms).
        const Keyed keyed = play(keyer, {{0, Paddle::Dot, true}, {20, Paddle::Dash, true},
                                         {1010, Paddle::Dot, false}, {1010, Paddle::Dash, false}});
        const char* pattern = mode == IambicMode::A ? ".-.-.-" : ".-.-.-.";
        EXPECT_EQ(keyed.transitions, elements(pattern, 60ms)) << (mode == IambicMode::A ? "A" : "B");
    }
}

// Mode B adds the opposite element after a squeeze is let go during an element; mode A only ends
// the element under way. A paddle newly pressed during an element is kept in both.
TEST(PaddlesTest, ModesAAndBDifferOnlyWhenASqueezeIsLetGo) {
    struct Case {
        const char* what;
        std::vector<PaddleEvent> events;
        const char* inModeA;
        const char* inModeB;
    };
    const Case cases[] = {
        {"squeeze let go during the second element",
         {{0, Paddle::Dot, true}, {20, Paddle::Dash, true}, {200, Paddle::Dot, false}, {200, Paddle::Dash, false}},
         ". -       ", ". - .       "},
        {"squeeze from the dash let go during the dot",
         {{0, Paddle::Dash, true}, {20, Paddle::Dot, true}, {260, Paddle::Dash, false}, {260, Paddle::Dot, false}},
         "- .       ", "- . -       "},
        {"squeeze let go during its first element",
         {{0, Paddle::Dot, true}, {20, Paddle::Dash, true}, {40, Paddle::Dot, false}, {40, Paddle::Dash, false}},
         ". -       ", ". -       "},
        {"dash tapped in the space after a dot",
         {{0, Paddle::Dot, true}, {30, Paddle::Dot, false}, {70, Paddle::Dash, true}, {90, Paddle::Dash, false}},
         ". -       ", ". -       "},
        {"a pause of four dots between two taps ends the letter",
         {{0, Paddle::Dot, true}, {30, Paddle::Dot, false}, {300, Paddle::Dot, true}, {330, Paddle::Dot, false}},
         ".   .       ", ".   .       "},
        {"a pause of seven dots ends the word",
         {{0, Paddle::Dash, true}, {30, Paddle::Dash, false}, {660, Paddle::Dot, true}, {690, Paddle::Dot, false}},
         "-       .       ", "-       .       "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MorseKeyer a = paddles(20, IambicMode::A);
        MorseKeyer b = paddles(20, IambicMode::B);
        EXPECT_EQ(play(a, c.events).notation, c.inModeA);
        EXPECT_EQ(play(b, c.events).notation, c.inModeB);
    }
}

TEST(PaddlesTest, SpeedBoxSetsThePaddlesSpeedAndFollowingLeavesItAlone) {
    MorseKeyer keyer = paddles(20);
    keyer.setSpeed(30);
    EXPECT_EQ(play(keyer, {{0, Paddle::Dot, true}, {10, Paddle::Dot, false}}).transitions, elements(".", 40ms));
    // Slow letter gaps of a paddle operator do not move the speed.
    std::vector<PaddleEvent> slow;
    for (int i = 0; i < 20; ++i) slow.push_back({1000 + i * 250, Paddle::Dot, (i % 2) == 0});
    play(keyer, slow);
    EXPECT_EQ(keyer.speed(), 30);
}

TEST(PaddlesTest, StopCutsTheElementAndSwitchingInputStopsToo) {
    MorseKeyer keyer = paddles(20);
    keyer.pressPaddle(Paddle::Dash, 1s);
    keyer.stop(1s + 100ms);
    EXPECT_EQ(keyer.takeTransitions(), (std::vector<KeyTransition>{{1s, true}, {1s + 100ms, false}}));
    EXPECT_EQ(keyer.takeNotation(), ".   ") << "cut off at 100 ms, the mark is a dot";
    EXPECT_EQ(keyer.nextDue(), std::nullopt);
    keyer.pressPaddle(Paddle::Dot, 2s);
    keyer.setInput(KeyInput::StraightKey, 2s + 30ms);
    EXPECT_FALSE(keyer.isKeyDown());
    keyer.pressPaddle(Paddle::Dot, 3s);
    EXPECT_FALSE(keyer.isKeyDown()) << "paddles are not the input any more";
    keyer.pressKey(3s);
    EXPECT_TRUE(keyer.isKeyDown());
}
