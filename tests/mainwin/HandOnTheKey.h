#pragma once

#include "keyer/HandKeying.h"
#include "support/ScriptedKeyClock.h"

#include <vector>

class QWidget;

// A hand on the main window's key: presses and releases sent to the key's button as the user's
// mouse and keyboard send them, with the waits between them on the key's scripted clock.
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

// Keys the marks and gaps with one hand: each mark is a press and a release its length later on
// `clock`, each gap the clock moved on by its length.
void keyOnClock(QWidget* key, const std::vector<keying_test::TimedStretch>& stretches, With with,
                keyer::test::ScriptedKeyClock& clock);

// The marks and gaps of spaced Morse notation keyed by a hand at `wpm` with a random error of up
// to ±`jitter` on each (drawn from `seed`).
std::vector<keying_test::TimedStretch> handKeying(const QString& notation, double wpm, double jitter,
                                                  std::uint32_t seed);

}  // namespace window_keying
