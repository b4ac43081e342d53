#pragma once

#include <chrono>

// Time as the keyer sees it. The keyer never reads a clock: every call carries a reading of the
// caller's monotonic clock (the window's key clock, KeyClock.h; the sample count of a recording),
// and the keyer's decisions are worked out from those readings alone.
namespace keyer {

// A reading of the caller's monotonic clock, as the time since the clock's own start.
using KeyTime = std::chrono::microseconds;

// The speed box's range in words per minute (its scroll bar runs from 1 to 300).
inline constexpr double SlowestWpm = 1;
inline constexpr double FastestWpm = 300;

// The length of one dot at a speed in words per minute, by the PARIS word of 50 dot lengths:
// 1200 ms divided by the speed.
inline constexpr double dotMicrosecondsAt(double wpm) { return 1'200'000.0 / wpm; }
inline constexpr double wpmForDot(double dotMicroseconds) { return 1'200'000.0 / dotMicroseconds; }

// The two elements of Morse.
enum class Element { Dot, Dash };

// The key going down or coming up at a time: what the sidetone and the key's button follow.
struct KeyTransition {
    KeyTime at;
    bool down;
    friend bool operator==(const KeyTransition&, const KeyTransition&) = default;
};

}  // namespace keyer
