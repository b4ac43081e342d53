#pragma once

#include "keyer/IambicPaddles.h"
#include "keyer/KeyTime.h"
#include "keyer/TimingClassifier.h"

#include <QString>

#include <optional>
#include <vector>

namespace keyer {

// What keys: one key held for each mark, or two paddles with the elements timed by the keyer.
enum class KeyInput { StraightKey, Paddles };

// The manual key without widgets: the window passes the events of the key and the paddles with
// the times of its monotonic clock, calls advance() when nextDue() comes (a single-shot timer),
// and after every call takes what was written and how the key moved.
//
// With the straight key the operator's own timing is classified (and, with speed following on,
// followed, and read afresh from the latest marks whenever they say another speed, so that any
// hand is read from its first letters whatever the set speed). With the paddles the keyer makes
// the elements at the set speed and classifies them at that speed, so that the operator's pauses
// between letters and words decide the gaps.
// Calls of the input not chosen are ignored. Times must not go back; an earlier time counts as
// the latest one given.
class MorseKeyer {
public:
    explicit MorseKeyer(double wpm = 20);

    // Switching the input ends whatever the old one was doing (as stop() does).
    void setInput(KeyInput input, KeyTime now);
    KeyInput input() const { return input_; }
    void setIambicMode(IambicMode mode) { paddles_.setMode(mode); }
    IambicMode iambicMode() const { return paddles_.mode(); }
    // How the paddles key besides their mode (see IambicPaddles).
    void setWeight(int percent) { paddles_.setWeight(percent); }
    int weight() const { return paddles_.weight(); }
    void setMemory(Paddle paddle, bool on) { paddles_.setMemory(paddle, on); }
    bool memory(Paddle paddle) const { return paddles_.memory(paddle); }
    void setTypeahead(bool on) { paddles_.setTypeahead(on); }
    bool typeahead() const { return paddles_.typeahead(); }
    // The left paddle dashes and the right one dots: every paddle event is taken as the other
    // paddle's. Changing it lets both paddles go (as stop() does).
    void setPaddlesSwapped(bool swapped, KeyTime now);
    bool paddlesSwapped() const { return swapped_; }
    // The speed box's speed; see TimingClassifier::setSpeed for how it meets speed following.
    void setSpeed(double wpm);
    void setSpeedFollowing(bool on);
    bool speedFollowing() const { return following_; }
    void setLayout(engine::morse::Layout layout) { classifier_.setLayout(layout); }
    engine::morse::Layout layout() const { return classifier_.layout(); }

    // The straight key.
    void pressKey(KeyTime at);
    void releaseKey(KeyTime at);
    // The straight key held down comes up at `at` without its mark: the keyboard key that held
    // it was the start of a shortcut.
    void withdrawKey(KeyTime at);
    // The paddles.
    void pressPaddle(Paddle paddle, KeyTime at);
    void releasePaddle(Paddle paddle, KeyTime at);

    // Makes every decision due by `now`.
    void advance(KeyTime now);
    // The next time advance() has something to do; nothing when only a new event can change
    // anything (the key has rested long enough to have ended its word).
    std::optional<KeyTime> nextDue() const;
    // The key switched off: a held key comes up, paddles are let go, the letter under way is
    // ended (no word end follows) and the keyer rests.
    void stop(KeyTime now);

    // The notation written since the last call, to be added at the end of the Morse pane.
    QString takeNotation() { return classifier_.takeNotation(); }
    // How many characters at the end of what was taken before to take back first: the first
    // marks after a restart written again once the hand's own speed is found.
    qsizetype takeRetracted() { return classifier_.takeRetracted(); }
    // See TimingClassifier::mayRetract and forgetWritten.
    bool mayRetract() const { return classifier_.mayRetract(); }
    void forgetWritten() { classifier_.forgetWritten(); }
    // The key's transitions since the last call, for the sidetone and the key's button.
    std::vector<KeyTransition> takeTransitions();

    bool isKeyDown() const;
    // The element under way: what the held straight key would give if let go now, or the
    // element the paddles are sending. For the key's caption.
    std::optional<Element> currentElement(KeyTime now) const;

    // The speed in use in words per minute, and as the speed box shows it; with the straight
    // key and following on it changes as the operator's speed is followed.
    double speed() const { return classifier_.speed(); }
    int shownSpeed() const { return classifier_.shownSpeed(); }

private:
    KeyTime clamped(KeyTime at);
    void feedPaddleTransitions();
    void applySpeedToPaddles();
    Paddle wired(Paddle paddle) const;

    KeyInput input_ = KeyInput::StraightKey;
    bool following_ = true;
    bool swapped_ = false;
    TimingClassifier classifier_;
    IambicPaddles paddles_;
    std::vector<KeyTransition> transitions_;
    KeyTime latest_{0};
};

}  // namespace keyer
