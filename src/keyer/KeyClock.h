#pragma once

#include "keyer/KeyTime.h"

#include <functional>
#include <memory>

namespace keyer {

// The clock the window's key runs on: readings of one monotonic clock for the key's events, and
// one wake-up at a time for the keyer's next decision. The program runs on the machine's clock;
// a test runs the key on a clock it moves on itself.
class KeyClock {
public:
    virtual ~KeyClock() = default;

    virtual KeyTime now() const = 0;
    // The wake-up is called once the clock reads `at` (at once, from the event loop, if it already
    // does); a later call replaces the wake-up pending.
    virtual void wakeAt(KeyTime at) = 0;
    virtual void cancelWake() = 0;
    virtual bool wakePending() const = 0;

    void onWake(std::function<void()> wake) { wake_ = std::move(wake); }

protected:
    void wake() {
        if (wake_) wake_();
    }

private:
    std::function<void()> wake_;
};

// The machine's monotonic clock, with a precise single-shot timer for the wake-up.
std::shared_ptr<KeyClock> machineKeyClock();

}  // namespace keyer
