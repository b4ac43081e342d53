#include "keyer/TimingClassifier.h"

#include <algorithm>
#include <cmath>

namespace keyer {
namespace {

// How far one mark or gap moves a followed dot length towards what it says, as a tracking filter
// would weigh it: a speed expected to change by about one per cent from element to element,
// against the scatter of the hand. The weight is the square root of their ratio (about 0.17 for
// a hand within ±10 %, 0.06 within ±30 %), within bounds.
constexpr double ExpectedChange = 0.01 * 0.01;
constexpr double LightestWeight = 0.04;
constexpr double HeaviestWeight = 0.3;
// The scatter assumed before any element (that of a hand within about ±17 %), and how fast the
// measured scatter follows the hand.
constexpr double FirstScatter = 0.01;
constexpr double ScatterWeight = 0.05;

bool usableSpeed(double wpm) { return std::isfinite(wpm) && wpm > 0; }

}  // namespace

TimingClassifier::TimingClassifier(double wpm)
    : setWpm_(usableSpeed(wpm) ? wpm : 20),
      shortestDot_(dotMicrosecondsAt(FastestWpm)),
      longestDot_(dotMicrosecondsAt(SlowestWpm)),
      markDot_(),
      gapDot_() {
    setWpm_ = std::clamp(setWpm_, SlowestWpm, FastestWpm);
    restartFromSetSpeed();
}

void TimingClassifier::setSpeed(double wpm) {
    if (!usableSpeed(wpm)) return;
    const double inRange = std::clamp(wpm, wpmForDot(longestDot_), wpmForDot(shortestDot_));
    const bool ownEstimateShown = following_ && std::lround(inRange) == shownSpeed();
    setWpm_ = inRange;
    if (!ownEstimateShown) restartFromSetSpeed();
}

void TimingClassifier::setSpeedFollowing(bool on) {
    following_ = on;
    restartFromSetSpeed();
}

void TimingClassifier::setSpeedRange(double slowestWpm, double fastestWpm) {
    if (!usableSpeed(slowestWpm) || !usableSpeed(fastestWpm) || slowestWpm > fastestWpm) return;
    shortestDot_ = dotMicrosecondsAt(fastestWpm);
    longestDot_ = dotMicrosecondsAt(slowestWpm);
    setWpm_ = std::clamp(setWpm_, slowestWpm, fastestWpm);
    markDot_.length = std::clamp(markDot_.length, shortestDot_, longestDot_);
    gapDot_.length = std::clamp(gapDot_.length, shortestDot_, longestDot_);
}

void TimingClassifier::restartFromSetSpeed() {
    markDot_ = gapDot_ = FollowedDot{dotMicrosecondsAt(setWpm_), FirstScatter};
}

KeyTime TimingClassifier::clamped(KeyTime at) {
    latest_ = std::max(latest_, at);
    return latest_;
}

// Each threshold is rounded up to a whole microsecond, so that the time nextDecision() names is
// the first at which the decision is made.
KeyTime TimingClassifier::dashFrom() const { return KeyTime(std::llround(std::ceil(2 * markDot_.length))); }
KeyTime TimingClassifier::letterEndFrom() const { return KeyTime(std::llround(std::ceil(2 * gapDot_.length))); }
KeyTime TimingClassifier::wordEndFrom() const { return KeyTime(std::llround(std::ceil(5 * gapDot_.length))); }

void TimingClassifier::learn(FollowedDot& dot, KeyTime length, int dots) const {
    if (!following_) return;
    const double said = double(length.count()) / dots;
    if (said < dot.length / 2 || said > dot.length * 2) return;
    const double deviation = (said - dot.length) / dot.length;
    dot.scatter += ScatterWeight * (deviation * deviation - dot.scatter);
    const double weight = std::clamp(std::sqrt(ExpectedChange / dot.scatter), LightestWeight, HeaviestWeight);
    dot.length = std::clamp(dot.length + weight * (said - dot.length), shortestDot_, longestDot_);
}

void TimingClassifier::keyDown(KeyTime at) {
    at = clamped(at);
    advance(at);
    if (down_) return;
    const KeyTime rest = at - upAt_;
    switch (rest_) {
    case Rest::ElementEnded:  // shorter than a letter end, or advance() would have ended it
        write(elementGap());
        learn(gapDot_, rest, 1);
        break;
    case Rest::LetterEnded:
        learn(gapDot_, rest, 3);
        break;
    case Rest::WordEnded:  // word gaps are too free to learn the speed from
        break;
    }
    down_ = true;
    downAt_ = at;
}

void TimingClassifier::keyUp(KeyTime at) {
    at = clamped(at);
    if (!down_) return;
    const KeyTime mark = at - downAt_;
    const bool dash = mark >= dashFrom();
    write(dash ? QStringLiteral("-") : QStringLiteral("."));
    learn(markDot_, mark, dash ? 3 : 1);
    down_ = false;
    upAt_ = at;
    rest_ = Rest::ElementEnded;
}

void TimingClassifier::advance(KeyTime now) {
    now = clamped(now);
    if (down_) return;
    if (rest_ == Rest::ElementEnded && now - upAt_ >= letterEndFrom()) {
        write(letterEnd());
        rest_ = Rest::LetterEnded;
    }
    if (rest_ == Rest::LetterEnded && now - upAt_ >= wordEndFrom()) {
        write(wordEnd());
        rest_ = Rest::WordEnded;
    }
}

void TimingClassifier::finish(KeyTime now) {
    keyUp(now);
    advance(now);
    if (rest_ == Rest::ElementEnded) write(letterEnd());
    rest_ = Rest::WordEnded;
}

std::optional<KeyTime> TimingClassifier::nextDecision() const {
    if (down_) {
        if (latest_ - downAt_ < dashFrom()) return downAt_ + dashFrom();
        return std::nullopt;
    }
    switch (rest_) {
    case Rest::ElementEnded:
        return upAt_ + letterEndFrom();
    case Rest::LetterEnded:
        return upAt_ + wordEndFrom();
    case Rest::WordEnded:
        break;
    }
    return std::nullopt;
}

QString TimingClassifier::takeNotation() {
    QString taken;
    taken.swap(notation_);
    return taken;
}

std::optional<Element> TimingClassifier::heldElement(KeyTime now) const {
    if (!down_) return std::nullopt;
    return std::max(now, latest_) - downAt_ >= dashFrom() ? Element::Dash : Element::Dot;
}

double TimingClassifier::speed() const { return wpmForDot((markDot_.length + gapDot_.length) / 2); }

int TimingClassifier::shownSpeed() const {
    return int(std::lround(std::clamp(speed(), wpmForDot(longestDot_), wpmForDot(shortestDot_))));
}

QString TimingClassifier::elementGap() const {
    return layout_ == morse::Layout::Spaced ? QStringLiteral(" ") : QString();
}

QString TimingClassifier::letterEnd() const {
    return layout_ == morse::Layout::Spaced ? QStringLiteral("   ") : QStringLiteral(" ");
}

// Written after the letter end, so that the whole word gap is seven spaces, or " / ".
QString TimingClassifier::wordEnd() const {
    return layout_ == morse::Layout::Spaced ? QStringLiteral("    ") : QStringLiteral("/ ");
}

}  // namespace keyer
