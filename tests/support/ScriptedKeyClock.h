#pragma once

#include "keyer/KeyClock.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace keyer::test {

// A key clock that stands still until the test moves it on: every wake-up that falls due on the
// way is called at its own time, in order, as the machine's timer would call it.
class ScriptedKeyClock final : public KeyClock {
public:
    KeyTime now() const override { return now_; }
    void wakeAt(KeyTime at) override { wakeAt_ = std::max(at, now_); }
    void cancelWake() override { wakeAt_.reset(); }
    bool wakePending() const override { return wakeAt_.has_value(); }

    // Moves the clock on to `to` (never back), calling the wake-ups due by then.
    void runTo(KeyTime to);
    void runFor(KeyTime length) { runTo(now_ + length); }
    void runForMs(double ms) { runFor(KeyTime(std::llround(ms * 1000))); }

private:
    KeyTime now_{0};
    std::optional<KeyTime> wakeAt_;
};

}  // namespace keyer::test
