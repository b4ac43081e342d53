#pragma once

#include "keyer/HandKeying.h"

#include <vector>

class QWidget;

// A hand on the main window's key, in real time: presses and releases sent to the key's button
// as the user's mouse and keyboard send them, with the waits between them on the real clock.
namespace window_keying {

// What presses the key.
enum class With {
    MouseLeft,   // the straight key, or the dot paddle
    MouseRight,  // the dash paddle
    SpaceBar,    // the straight key
    LeftCtrl,    // the dot paddle
    RightCtrl,   // the dash paddle
};

void press(QWidget* key, With with);
void release(QWidget* key, With with);

// Runs the events for `ms` milliseconds on the real clock, to within a millisecond.
void waitMs(double ms);

// Keys the marks and gaps with one hand: each mark is a press and a release its length later,
// each gap a wait. Every stretch ends at the sum of the lengths before it, counted from the
// start, so that a late wake-up is not carried on to the next.
void keyInRealTime(QWidget* key, const std::vector<keying_test::TimedStretch>& stretches, With with);

// The marks and gaps of spaced Morse notation keyed by a hand at `wpm` with a random error of up
// to ±`jitter` on each (drawn from `seed`).
std::vector<keying_test::TimedStretch> handKeying(const QString& notation, double wpm, double jitter,
                                                  std::uint32_t seed);

}  // namespace window_keying
