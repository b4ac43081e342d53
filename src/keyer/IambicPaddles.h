#pragma once

#include "keyer/KeyTime.h"

#include <optional>
#include <vector>

namespace keyer {

enum class Paddle { Dot, Dash };
enum class IambicMode { A, B };

// An iambic keyer: a dot paddle and a dash paddle, the elements timed by the keyer itself at the
// set speed. Each element is a slot of its mark (one dot or three) and the one-dot space after
// it; the key goes down at the slot's start and comes up at the end of its mark.
//
// The element after a slot is chosen at the slot's end:
// - a paddle is wanted when it is held at that moment, or when it was newly pressed at any time
//   during the slot (a quick tap is not lost, in both modes);
// - in mode B a paddle is also wanted when it is the opposite of the slot's element and was held
//   at any moment of the slot, even if both paddles are up again at its end. So when a squeeze
//   that was already held as an element began is let go during that element, mode B sends the
//   element and then one more, the opposite one, and mode A only the element under way (a squeeze
//   that began during the element sends the opposite one in both modes, by the rule above);
// - both wanted: the opposite of the element just sent (a squeeze alternates); one wanted: that
//   one; none: the keyer rests, and the next press starts its element at once.
// The choices are made afresh for every slot.
//
// The keyer never reads a clock: presses, releases and advance() carry the caller's times, which
// must not go back (an earlier time counts as the latest one given).
class IambicPaddles {
public:
    void setMode(IambicMode mode) { mode_ = mode; }
    IambicMode mode() const { return mode_; }
    // The length of one dot; a slot under way keeps the length it started with.
    void setDotLength(KeyTime dot);
    KeyTime dotLength() const { return dot_; }

    void press(Paddle paddle, KeyTime at);
    void release(Paddle paddle, KeyTime at);
    // Runs the keyer up to `now`: ends the marks and slots due by then and starts the next ones.
    void advance(KeyTime now);
    // The end of the mark or slot under way; nothing while the keyer rests.
    std::optional<KeyTime> nextDue() const;

    // The key's transitions since the last call, in time order, with the times they were due.
    std::vector<KeyTransition> takeTransitions();

    bool isKeyDown() const { return keyDown_; }
    // The element of the slot under way.
    std::optional<Element> element() const;
    bool isHeld(Paddle paddle) const { return held_[index(paddle)]; }

    // Both paddles up and the keyer at rest; an element under way is cut off at `now`.
    void stop(KeyTime now);

private:
    static int index(Paddle paddle) { return paddle == Paddle::Dot ? 0 : 1; }
    static int index(Element element) { return element == Element::Dot ? 0 : 1; }
    KeyTime clamped(KeyTime at);
    void startSlot(Element element, KeyTime at);
    std::optional<Element> nextElement() const;

    IambicMode mode_ = IambicMode::A;
    KeyTime dot_{60'000};
    KeyTime latest_{0};
    bool held_[2] = {false, false};
    // Wanted at the end of the slot under way, whatever the paddles are then.
    bool remembered_[2] = {false, false};

    bool sending_ = false;
    bool keyDown_ = false;
    Element element_ = Element::Dot;
    KeyTime markUntil_{0};
    KeyTime slotUntil_{0};
    std::vector<KeyTransition> transitions_;
};

}  // namespace keyer
