#include "keyer/MorseKeyer.h"

#include <algorithm>
#include <cmath>

namespace keyer {

MorseKeyer::MorseKeyer(double wpm) : classifier_(wpm) {
    classifier_.setRereadFromMarks(true);
    applySpeedToPaddles();
}

void MorseKeyer::setInput(KeyInput input, KeyTime now) {
    // Must come before input_ changes, since stop() chooses by it which source to end.
    stop(now);
    input_ = input;
    // The paddles' elements are exact at the set speed: there is nothing to follow.
    classifier_.setSpeedFollowing(following_ && input_ == KeyInput::StraightKey);
}

void MorseKeyer::setPaddlesSwapped(bool swapped, KeyTime now) {
    if (swapped == swapped_) return;
    // A paddle held now would come up as the other one.
    if (input_ == KeyInput::Paddles) stop(now);
    swapped_ = swapped;
}

Paddle MorseKeyer::wired(Paddle paddle) const {
    if (!swapped_) return paddle;
    return paddle == Paddle::Dot ? Paddle::Dash : Paddle::Dot;
}

void MorseKeyer::setSpeed(double wpm) {
    classifier_.setSpeed(wpm);
    applySpeedToPaddles();
}

void MorseKeyer::setSpeedFollowing(bool on) {
    following_ = on;
    // The wish stays in following_ while the paddles are chosen and takes effect when setInput()
    // returns to the straight key.
    classifier_.setSpeedFollowing(following_ && input_ == KeyInput::StraightKey);
}

void MorseKeyer::applySpeedToPaddles() {
    // Reads the speed back from the classifier, which may have refused or bounded the one given;
    // 20 words per minute makes a dot of 60,000 microseconds.
    paddles_.setDotLength(KeyTime(std::llround(dotMicrosecondsAt(classifier_.setSpeedWpm()))));
}

KeyTime MorseKeyer::clamped(KeyTime at) {
    latest_ = std::max(latest_, at);
    return latest_;
}

void MorseKeyer::pressKey(KeyTime at) {
    at = clamped(at);
    if (input_ != KeyInput::StraightKey || classifier_.isKeyDown()) return;
    classifier_.keyDown(at);
    transitions_.push_back({at, true});
}

void MorseKeyer::releaseKey(KeyTime at) {
    at = clamped(at);
    if (input_ != KeyInput::StraightKey || !classifier_.isKeyDown()) return;
    classifier_.keyUp(at);
    transitions_.push_back({at, false});
}

void MorseKeyer::withdrawKey(KeyTime at) {
    at = clamped(at);
    if (input_ != KeyInput::StraightKey || !classifier_.isKeyDown()) return;
    classifier_.withdrawMark();
    transitions_.push_back({at, false});
}

void MorseKeyer::pressPaddle(Paddle paddle, KeyTime at) {
    if (input_ != KeyInput::Paddles) return;
    paddles_.press(wired(paddle), at);
    feedPaddleTransitions();
    classifier_.advance(at);
}

void MorseKeyer::releasePaddle(Paddle paddle, KeyTime at) {
    if (input_ != KeyInput::Paddles) return;
    paddles_.release(wired(paddle), at);
    feedPaddleTransitions();
    classifier_.advance(at);
}

// The paddles' transitions come in time order, each no later than the call that made it due,
// so the classifier sees them as it would see a straight key.
void MorseKeyer::feedPaddleTransitions() {
    for (const KeyTransition& transition : paddles_.takeTransitions()) {
        if (transition.down) classifier_.keyDown(transition.at);
        else classifier_.keyUp(transition.at);
        transitions_.push_back(transition);
    }
}

void MorseKeyer::advance(KeyTime now) {
    if (input_ == KeyInput::Paddles) {
        paddles_.advance(now);
        // Fed before the classifier advances, because its time cannot go back. With 60 ms dots, a
        // mark due to end at 60 ms but fed after an advance to 130 ms would count as 130 ms long,
        // past the 120 ms threshold, and be written as a dash.
        feedPaddleTransitions();
    }
    classifier_.advance(now);
}

std::optional<KeyTime> MorseKeyer::nextDue() const {
    std::optional<KeyTime> due = classifier_.nextDecision();
    if (input_ == KeyInput::Paddles) {
        if (const std::optional<KeyTime> paddlesDue = paddles_.nextDue()) {
            due = due ? std::min(*due, *paddlesDue) : *paddlesDue;
        }
    }
    return due;
}

void MorseKeyer::stop(KeyTime now) {
    now = clamped(now);
    if (input_ == KeyInput::Paddles) {
        paddles_.stop(now);
        feedPaddleTransitions();
    } else if (classifier_.isKeyDown()) {
        // Only the transition is added here; finish() brings the classifier's own key up.
        transitions_.push_back({now, false});
    }
    classifier_.finish(now);
}

std::vector<KeyTransition> MorseKeyer::takeTransitions() {
    std::vector<KeyTransition> taken;
    taken.swap(transitions_);
    return taken;
}

bool MorseKeyer::isKeyDown() const { return classifier_.isKeyDown(); }

std::optional<Element> MorseKeyer::currentElement(KeyTime now) const {
    // The paddles' element lasts through the space after its mark, while the straight key gives
    // one only as long as it is down.
    if (input_ == KeyInput::Paddles) return paddles_.element();
    return classifier_.heldElement(now);
}

}  // namespace keyer
