#include "keyer/IambicPaddles.h"

#include "engine/MorseUnits.h"

#include <algorithm>

namespace keyer {
namespace {

Element opposite(Element element) { return element == Element::Dot ? Element::Dash : Element::Dot; }
Element elementOf(Paddle paddle) { return paddle == Paddle::Dot ? Element::Dot : Element::Dash; }

}  // namespace

void IambicPaddles::setDotLength(KeyTime dot) {
    // A dot of zero or less is refused: with slots of no length the loop in advance() would never
    // end while a paddle is held.
    if (dot > KeyTime::zero()) dot_ = dot;
}

void IambicPaddles::setWeight(int percent) { weight_ = std::clamp(percent, LightestWeight, HeaviestWeight); }

KeyTime IambicPaddles::clamped(KeyTime at) {
    latest_ = std::max(latest_, at);
    return latest_;
}

void IambicPaddles::press(Paddle paddle, KeyTime at) {
    at = clamped(at);
    advance(at);
    const int i = index(paddle);
    if (held_[i]) return;
    held_[i] = true;
    pressedAs_[i] = ++presses_;
    if (!sending_) startSlot(elementOf(paddle), at);
    else if (keyDown_ ? memory_[i] : typeahead_) remembered_[i] = true;
}

void IambicPaddles::release(Paddle paddle, KeyTime at) {
    at = clamped(at);
    advance(at);
    held_[index(paddle)] = false;
    if (paddle == Paddle::Dash && manualDown_) endManualDash(at);
}

// The space after a bug's dash is the keyer's own, as after any element.
void IambicPaddles::endManualDash(KeyTime at) {
    manualDown_ = false;
    keyDown_ = false;
    transitions_.push_back({at, false});
    markUntil_ = at;
    slotUntil_ = at + dot_;
}

void IambicPaddles::advance(KeyTime now) {
    now = clamped(now);
    while (sending_ && !manualDown_) {
        if (keyDown_ && markUntil_ <= now) {
            keyDown_ = false;
            transitions_.push_back({markUntil_, false});
        } else if (!keyDown_ && slotUntil_ <= now) {
            if (const std::optional<Element> next = nextElement()) startSlot(*next, slotUntil_);
            else sending_ = false;
        } else {
            break;
        }
    }
}

void IambicPaddles::startSlot(Element element, KeyTime at) {
    element_ = element;
    sending_ = true;
    keyDown_ = true;
    transitions_.push_back({at, true});
    remembered_[0] = remembered_[1] = false;
    if (isManual(element) && held_[index(Paddle::Dash)]) {
        manualDown_ = true;
        return;
    }
    const KeyTime mark = dot_ * (element == Element::Dot ? engine::morse::units::Dot : engine::morse::units::Dash);
    // (weight - 50) % of a two-dot slot moves from the space to the mark.
    const KeyTime heavier = dot_ * (weight_ - 50) / 50;
    markUntil_ = at + mark + heavier;
    slotUntil_ = at + mark + dot_ * engine::morse::units::ElementGap;
    // Mode B: the opposite paddle held as the slot starts (a squeeze) is wanted after it.
    if (mode_ == IambicMode::B && held_[index(opposite(element))]) remembered_[index(opposite(element))] = true;
}

std::optional<Element> IambicPaddles::nextElement() const {
    const bool dot = held_[0] || remembered_[0];
    const bool dash = held_[1] || remembered_[1];
    if (dot && dash) {
        switch (mode_) {
        case IambicMode::A:
        case IambicMode::B:
            return opposite(element_);
        case IambicMode::Ultimatic:
            return pressedAs_[0] > pressedAs_[1] ? Element::Dot : Element::Dash;
        case IambicMode::SingleLever:
        case IambicMode::Bug:
            return pressedAs_[0] < pressedAs_[1] ? Element::Dot : Element::Dash;
        }
    }
    if (dot) return Element::Dot;
    if (dash) return Element::Dash;
    return std::nullopt;
}

std::optional<KeyTime> IambicPaddles::nextDue() const {
    if (!sending_ || manualDown_) return std::nullopt;
    return keyDown_ ? markUntil_ : slotUntil_;
}

std::vector<KeyTransition> IambicPaddles::takeTransitions() {
    std::vector<KeyTransition> taken;
    taken.swap(transitions_);
    return taken;
}

std::optional<Element> IambicPaddles::element() const {
    if (!sending_) return std::nullopt;
    return element_;
}

void IambicPaddles::stop(KeyTime now) {
    now = clamped(now);
    advance(now);
    if (keyDown_) transitions_.push_back({now, false});
    keyDown_ = false;
    manualDown_ = false;
    sending_ = false;
    held_[0] = held_[1] = false;
    remembered_[0] = remembered_[1] = false;
}

}  // namespace keyer
