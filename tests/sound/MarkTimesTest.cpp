// The key's moves as a text is played, for keying a transmitter with it.
#include "sound/MarkTimes.h"

#include <gtest/gtest.h>

using keyer::KeyTransition;
using namespace std::chrono_literals;

namespace {

std::vector<KeyTransition> all(sound::MarkTimes marks) {
    std::vector<KeyTransition> moves;
    while (const std::optional<KeyTransition> move = marks.next()) moves.push_back(*move);
    return moves;
}

std::vector<KeyTransition> marks(std::initializer_list<std::pair<int, int>> fromTo) {
    std::vector<KeyTransition> moves;
    for (const auto& [from, to] : fromTo) {
        moves.push_back({std::chrono::milliseconds(from), true});
        moves.push_back({std::chrono::milliseconds(to), false});
    }
    return moves;
}

}  // namespace

TEST(MarkTimesTest, MarksAreTimedAsTheyAreSounded) {
    sound::ToneSettings settings;
    settings.wpm = 20;  // a dot of 60 ms
    struct Case {
        const char* what;
        QString morse;
        qsizetype from, to;
        sound::MorseForm form;
        std::vector<KeyTransition> moves;
    };
    const Case cases[] = {
        {"N E, spaced", ". -   .", 0, -1, sound::MorseForm::Spaced, marks({{0, 60}, {120, 300}, {480, 540}})},
        {"the same, compact", ".- .", 0, -1, sound::MorseForm::Compact, marks({{0, 60}, {120, 300}, {480, 540}})},
        {"a part of the text", ". -   .", 2, -1, sound::MorseForm::Spaced, marks({{0, 180}, {360, 420}})},
        {"nothing to sound", "   ", 0, -1, sound::MorseForm::Spaced, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(all(sound::MarkTimes(c.morse, settings, c.from, c.to, c.form)), c.moves);
    }
}
