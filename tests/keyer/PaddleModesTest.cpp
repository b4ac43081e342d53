// Every mode of the paddle keyer on scripted paddle events and a scripted clock: the elements it
// keys, with their times, at 20 WPM (a dot of 60 ms, a dot's slot of 120 ms and a dash's of 240).
#include "keyer/IambicPaddles.h"
#include "keyer/MorseKeyer.h"

#include <gtest/gtest.h>

#include <string>

using keyer::IambicMode;
using keyer::IambicPaddles;
using keyer::KeyTime;
using keyer::KeyTransition;
using keyer::Paddle;
using namespace std::chrono_literals;

namespace {

struct PaddleEvent {
    int ms;
    Paddle paddle;
    bool press;
};

constexpr Paddle Dot = Paddle::Dot;
constexpr Paddle Dash = Paddle::Dash;

// The events at their times, with advance() at every time something falls due between them (as
// the window's timer calls it), then the keyer left to run until it rests.
std::vector<KeyTransition> play(IambicPaddles& paddles, const std::vector<PaddleEvent>& events) {
    auto runUntil = [&](KeyTime end) {
        while (const std::optional<KeyTime> due = paddles.nextDue()) {
            if (*due > end) break;
            paddles.advance(*due);
        }
    };
    for (const PaddleEvent& e : events) {
        const KeyTime at = std::chrono::milliseconds(e.ms);
        runUntil(at);
        if (e.press) paddles.press(e.paddle, at);
        else paddles.release(e.paddle, at);
    }
    runUntil(60s);
    return paddles.takeTransitions();
}

// The elements keyed as "." and "-", read from the marks' lengths at 60 ms a dot; each must be
// timed to the dot's slot (a mark starting where the slot before it ended).
std::string elementsOf(const std::vector<KeyTransition>& transitions) {
    std::string pattern;
    for (std::size_t i = 0; i + 1 < transitions.size(); i += 2) {
        const KeyTime length = transitions[i + 1].at - transitions[i].at;
        pattern += length == 60ms ? "." : length == 180ms ? "-" : "?";
        if (i + 2 < transitions.size() && transitions[i + 2].at != transitions[i + 1].at + 60ms) pattern += "|";
    }
    return pattern;
}

IambicPaddles inMode(IambicMode mode) {
    IambicPaddles paddles;
    paddles.setMode(mode);
    return paddles;
}

std::vector<KeyTransition> marks(std::initializer_list<std::pair<int, int>> fromTo) {
    std::vector<KeyTransition> transitions;
    for (const auto& [from, to] : fromTo) {
        transitions.push_back({std::chrono::milliseconds(from), true});
        transitions.push_back({std::chrono::milliseconds(to), false});
    }
    return transitions;
}

}  // namespace

// One table for every mode: what each keys for the same hand. "|" marks a pause longer than the
// one-dot space between elements.
TEST(PaddleModesTest, EachModeKeysItsOwnSequence) {
    struct Case {
        const char* what;
        std::vector<PaddleEvent> events;
        const char* iambicA;
        const char* iambicB;
        const char* ultimatic;
        const char* singleLever;
    };
    const Case cases[] = {
        // The dash's mark under way at 500 ms is the fourth element (480 to 660 ms).
        {"squeeze from the dot, let go during the fourth element",
         {{0, Dot, true}, {20, Dash, true}, {500, Dot, false}, {500, Dash, false}},
         ".-.-", ".-.-.", ".--", "....."},
        {"dash held, dot tapped during its mark",
         {{0, Dash, true}, {50, Dot, true}, {80, Dot, false}, {400, Dash, false}},
         "-.-", "-.-", "-.-", "--"},
        {"dot held, then dash held too, then the dot let go",
         {{0, Dot, true}, {130, Dash, true}, {500, Dot, false}, {800, Dash, false}},
         "..-.-", "..-.-", "..---", ".....-"},
        {"a single paddle repeats its element in every mode",
         {{0, Dash, true}, {500, Dash, false}},
         "---", "---", "---", "---"},
        {"a tap in the space after a dot is not lost",
         {{0, Dot, true}, {30, Dot, false}, {70, Dash, true}, {90, Dash, false}},
         ".-", ".-", ".-", ".-"},
        {"a pause with both paddles up rests the keyer",
         {{0, Dot, true}, {30, Dot, false}, {300, Dot, true}, {330, Dot, false}},
         ".|.", ".|.", ".|.", ".|."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [mode, name, expected] :
             {std::tuple{IambicMode::A, "iambic A", c.iambicA}, std::tuple{IambicMode::B, "iambic B", c.iambicB},
              std::tuple{IambicMode::Ultimatic, "Ultimatic", c.ultimatic},
              std::tuple{IambicMode::SingleLever, "single lever", c.singleLever}}) {
            IambicPaddles paddles = inMode(mode);
            EXPECT_EQ(elementsOf(play(paddles, c.events)), expected) << name;
        }
    }
}

// The bug: the dot paddle makes the dots, the dash paddle is a straight key of its own.
TEST(PaddleModesTest, BugMakesTheDotsAndLeavesTheDashesToTheHand) {
    struct Case {
        const char* what;
        std::vector<PaddleEvent> events;
        std::vector<KeyTransition> keyed;
    };
    const Case cases[] = {
        {"dot paddle held: dots at the set speed", {{0, Dot, true}, {250, Dot, false}},
         marks({{0, 60}, {120, 180}, {240, 300}})},
        {"dash paddle held: down for as long as it is held", {{0, Dash, true}, {400, Dash, false}}, marks({{0, 400}})},
        {"dot tapped while the dash is held: sent one dot after the dash",
         {{0, Dash, true}, {50, Dot, true}, {80, Dot, false}, {400, Dash, false}}, marks({{0, 400}, {460, 520}})},
        {"dash held during a dot: down after the dot's slot until let go",
         {{0, Dot, true}, {20, Dot, false}, {30, Dash, true}, {500, Dash, false}}, marks({{0, 60}, {120, 500}})},
        {"dash tapped during a dot: a dash of the set speed after it",
         {{0, Dot, true}, {20, Dot, false}, {30, Dash, true}, {50, Dash, false}}, marks({{0, 60}, {120, 300}})},
        {"both held, dot first: no squeeze, dots until the dot paddle is let go",
         {{0, Dot, true}, {20, Dash, true}, {130, Dot, false}, {400, Dash, false}},
         marks({{0, 60}, {120, 180}, {240, 400}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IambicPaddles paddles = inMode(IambicMode::Bug);
        EXPECT_EQ(play(paddles, c.events), c.keyed);
    }
}

// With a memory off, a paddle tapped during the other element's mark is lost; with the typeahead
// off, one tapped during the space after it is. Held to the slot's end it counts either way.
TEST(PaddleModesTest, MemoriesAndTypeaheadKeepEarlyTaps) {
    struct Case {
        const char* what;
        bool dotMemory, dashMemory, typeahead;
        std::vector<PaddleEvent> events;
        const char* keyed;
    };
    const std::vector<PaddleEvent> dashTappedInDot = {{0, Dot, true}, {20, Dash, true}, {40, Dash, false}, {50, Dot, false}};
    const std::vector<PaddleEvent> dotTappedInDash = {{0, Dash, true}, {20, Dot, true}, {40, Dot, false}, {150, Dash, false}};
    const std::vector<PaddleEvent> dashTappedInSpace = {{0, Dot, true}, {30, Dot, false}, {70, Dash, true}, {90, Dash, false}};
    const std::vector<PaddleEvent> dashHeldFromSpace = {{0, Dot, true}, {30, Dot, false}, {70, Dash, true}, {200, Dash, false}};
    const Case cases[] = {
        {"dash memory on", true, true, true, dashTappedInDot, ".-"},
        {"dash memory off", true, false, true, dashTappedInDot, "."},
        {"dot memory off leaves the dash's", false, true, true, dashTappedInDot, ".-"},
        {"dot memory off", false, true, true, dotTappedInDash, "-"},
        {"typeahead on", false, false, true, dashTappedInSpace, ".-"},
        {"typeahead off", true, true, false, dashTappedInSpace, "."},
        {"typeahead off, held to the slot's end", false, false, false, dashHeldFromSpace, ".-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IambicPaddles paddles = inMode(IambicMode::A);
        paddles.setMemory(Dot, c.dotMemory);
        paddles.setMemory(Dash, c.dashMemory);
        paddles.setTypeahead(c.typeahead);
        EXPECT_EQ(elementsOf(play(paddles, c.events)), c.keyed);
    }
}

// The weight moves each mark's end within its slot; the slots, and so the speed, stay.
TEST(PaddleModesTest, WeightLengthensOrShortensTheMarksNotTheSlots) {
    struct Case {
        int weight;
        Paddle paddle;
        std::vector<KeyTransition> keyed;
    };
    const Case cases[] = {
        {50, Dot, marks({{0, 60}, {120, 180}})},   {75, Dot, marks({{0, 90}, {120, 210}})},
        {25, Dot, marks({{0, 30}, {120, 150}})},   {75, Dash, marks({{0, 210}, {240, 450}})},
        {25, Dash, marks({{0, 150}, {240, 390}})}, {90, Dot, marks({{0, 90}, {120, 210}})},  // kept to 75
        {10, Dot, marks({{0, 30}, {120, 150}})},                                               // kept to 25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weight << " %");
        IambicPaddles paddles = inMode(IambicMode::B);
        paddles.setWeight(c.weight);
        EXPECT_EQ(play(paddles, {{0, c.paddle, true}, {c.paddle == Dot ? 130 : 250, c.paddle, false}}), c.keyed);
    }
}

// Swapped, the left paddle (the one the window passes as the dot paddle) dashes; the swap lets a
// paddle held across it go, so neither is left down.
TEST(PaddleModesTest, SwappedPaddlesTradePlaces) {
    keyer::MorseKeyer keyer(20);
    keyer.setInput(keyer::KeyInput::Paddles, 0s);
    keyer.setPaddlesSwapped(true, 0s);
    keyer.pressPaddle(Dot, 1s);
    EXPECT_EQ(keyer.currentElement(1s), keyer::Element::Dash);
    keyer.setPaddlesSwapped(false, 1s + 10ms);
    keyer.releasePaddle(Dot, 1s + 20ms);
    keyer.advance(2s);
    EXPECT_EQ(keyer.takeTransitions(), (std::vector<KeyTransition>{{1s, true}, {1s + 10ms, false}}));
    keyer.pressPaddle(Dot, 3s);
    EXPECT_EQ(keyer.currentElement(3s), keyer::Element::Dot);
}
