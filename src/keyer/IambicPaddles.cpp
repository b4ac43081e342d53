#include "keyer/IambicPaddles.h"

#include "engine/MorseUnits.h"

#include <algorithm>

namespace keyer {
namespace {

Element opposite(Element element) { return element == Element::Dot ? Element::Dash : Element::Dot; }
Element elementOf(Paddle paddle) { return paddle == Paddle::Dot ? Element::Dot : Element::Dash; }

}  // namespace

void IambicPaddles::setDotLength(KeyTime dot) {
    if (dot > KeyTime::zero()) dot_ = dot;
}

KeyTime IambicPaddles::clamped(KeyTime at) {
    latest_ = std::max(latest_, at);
    return latest_;
}

void IambicPaddles::press(Paddle paddle, KeyTime at) {
    at = clamped(at);
    advance(at);
    bool& held = held_[index(paddle)];
    if (held) return;
    held = true;
    if (sending_) remembered_[index(paddle)] = true;
    else startSlot(elementOf(paddle), at);
}

void IambicPaddles::release(Paddle paddle, KeyTime at) {
    at = clamped(at);
    advance(at);
    held_[index(paddle)] = false;
}

void IambicPaddles::advance(KeyTime now) {
    now = clamped(now);
    while (sending_) {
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
    markUntil_ = at + dot_ * (element == Element::Dot ? engine::morse::units::Dot : engine::morse::units::Dash);
    slotUntil_ = markUntil_ + dot_ * engine::morse::units::ElementGap;
    remembered_[0] = remembered_[1] = false;
    // Mode B: the opposite paddle held as the slot starts (a squeeze) is wanted after it.
    if (mode_ == IambicMode::B && held_[index(opposite(element))]) remembered_[index(opposite(element))] = true;
}

std::optional<Element> IambicPaddles::nextElement() const {
    const bool dot = held_[0] || remembered_[0];
    const bool dash = held_[1] || remembered_[1];
    if (dot && dash) return opposite(element_);
    if (dot) return Element::Dot;
    if (dash) return Element::Dash;
    return std::nullopt;
}

std::optional<KeyTime> IambicPaddles::nextDue() const {
    if (!sending_) return std::nullopt;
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
    sending_ = false;
    held_[0] = held_[1] = false;
    remembered_[0] = remembered_[1] = false;
}

}  // namespace keyer
