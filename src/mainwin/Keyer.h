#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The manual Morse key, without widgets: what a press, a release and a tick of the dot timer
// type and show.
namespace keyer {

struct TickOutcome {
    std::optional<QString> caption;  // new caption of the key, when it changes
    QString typed;                   // what goes into the active pane ("" for nothing)
};

class Keyer {
public:
    // The key goes down: the ticks are counted from here.
    void press();
    // The key comes up: returns "." for a press of two ticks or less, else "".
    QString release();
    // One dot length passed.
    TickOutcome tick();

    bool isDown() const { return down_; }
    int16_t KeyTicks() const { return KeyTicks_; }

private:
    bool down_ = false;
    // Only "two or less" and "three or more" matter, so the count stops at three and never
    // overflows, however long the keyer runs.
    int16_t KeyTicks_ = 0;
};

// Length of a dot in milliseconds for a speed in words per minute: 1200 / speed, rounded with
// a half going to the even neighbour. Nothing for a text that is not a number, for 0, and for
// a result that does not fit.
std::optional<int16_t> dotTimeFor(const QString& speedText);

// The speed as a whole number (a half to the even neighbour); nothing for a text that is not a
// number or does not fit a 16-bit number.
std::optional<int16_t> wholeSpeed(const QString& speedText);

// The scroll bar's value for a speed text: the whole speed when it lies in 1..300.
std::optional<int> scrollValueFor(const QString& speedText);

}  // namespace keyer
