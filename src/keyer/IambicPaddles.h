#pragma once

#include "keyer/KeyTime.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace keyer {

enum class Paddle { Dot, Dash };
// How the two paddles key: iambic A and B, Ultimatic, single lever, or a bug (automatic dots,
// the dash paddle a straight key of its own).
enum class IambicMode { A, B, Ultimatic, SingleLever, Bug };

// A paddle keyer: a dot paddle and a dash paddle, the elements timed by the keyer itself at the
// set speed. Each element is a slot of its mark (one dot or three) and the one-dot space after
// it; the key goes down at the slot's start and comes up at the end of its mark. The weight moves
// the mark's end inside its slot (50 %: as above; 75 %: a dot's mark is a dot and a half and its
// space half a dot; 25 %: the other way), so the speed stays the same.
//
// The element after a slot is chosen at the slot's end:
// - a paddle is wanted when it is held at that moment, or when it was newly pressed during the
//   slot and let go before its end: during the mark when that paddle's memory is on, during the
//   space when the typeahead is on (both on by default: a quick tap is not lost);
// - in mode B a paddle is also wanted when it is the opposite of the slot's element and was held
//   as the slot began (a squeeze), even if both paddles are up again at its end. So when a
//   squeeze that was already held as an element began is let go during that element, mode B
//   sends the element and then one more, the opposite one, and mode A only the element under way;
// - both wanted: in modes A and B the opposite of the element just sent (a squeeze alternates);
//   Ultimatic: the paddle pressed last; single lever and bug: the paddle pressed first (there is
//   no squeeze: the other one waits until the first is let go);
// - one wanted: that one; none: the keyer rests, and the next press starts its element at once.
// The bug's dash paddle is a straight key: pressed while the keyer rests, the key goes down at
// once and stays down until the paddle is let go; pressed while a dot is under way, it keys down
// after that dot's slot if still held then, and a tap that was let go before gives a dash of the
// set speed. The choices are made afresh for every slot.
//
// The keyer never reads a clock: presses, releases and advance() carry the caller's times, which
// must not go back (an earlier time counts as the latest one given).
class IambicPaddles {
public:
    static constexpr int LightestWeight = 25;
    static constexpr int HeaviestWeight = 75;

    void setMode(IambicMode mode) { mode_ = mode; }
    IambicMode mode() const { return mode_; }
    // The length of one dot; a slot under way keeps the length it started with.
    void setDotLength(KeyTime dot);
    KeyTime dotLength() const { return dot_; }
    // The mark's share of a dot's slot in percent, kept to 25 to 75; from the next slot on.
    void setWeight(int percent);
    int weight() const { return weight_; }
    void setMemory(Paddle paddle, bool on) { memory_[index(paddle)] = on; }
    bool memory(Paddle paddle) const { return memory_[index(paddle)]; }
    void setTypeahead(bool on) { typeahead_ = on; }
    bool typeahead() const { return typeahead_; }

    void press(Paddle paddle, KeyTime at);
    void release(Paddle paddle, KeyTime at);
    // Runs the keyer up to `now`: ends the marks and slots due by then and starts the next ones.
    void advance(KeyTime now);
    // The end of the mark or slot under way; nothing while the keyer rests or a bug's dash is
    // held.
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
    void endManualDash(KeyTime at);
    bool isManual(Element element) const { return mode_ == IambicMode::Bug && element == Element::Dash; }
    std::optional<Element> nextElement() const;

    IambicMode mode_ = IambicMode::A;
    KeyTime dot_{60'000};
    int weight_ = 50;
    bool memory_[2] = {true, true};
    bool typeahead_ = true;
    KeyTime latest_{0};
    bool held_[2] = {false, false};
    // The order of the latest presses of the two paddles: the higher was pressed later.
    std::uint64_t pressedAs_[2] = {0, 0};
    std::uint64_t presses_ = 0;
    // Wanted at the end of the slot under way, whatever the paddles are then.
    bool remembered_[2] = {false, false};

    bool sending_ = false;
    bool keyDown_ = false;
    bool manualDown_ = false;  // a bug's dash: down until its paddle is let go
    Element element_ = Element::Dot;
    KeyTime markUntil_{0};
    KeyTime slotUntil_{0};
    std::vector<KeyTransition> transitions_;
};

}  // namespace keyer
