#include "keyer/TimingClassifier.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace keyer {
namespace {

namespace units = engine::morse::units;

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

// The letter and word gaps are followed as so many gap dots, so that they keep up with a change
// of speed learnt from the many gaps inside letters; each is kept at least one and a half times
// the one before, and at most this many gap dots (Farnsworth spacing stretches the gaps of fast
// letters many times over: letters at 99 WPM sent at 2 WPM overall leave about 910 dots between
// words). A pause far longer than the gap followed teaches nothing (see learn).
constexpr double LeastStep = 1.5;
constexpr double LongestGapInDots = 1000;

// The latest marks replace the followed lengths only when they say a speed this far from them
// (nearer, the followed averages keep up by themselves). While the lengths still stand on the set
// speed (the first marks after a restart), a longer run of marks, whose average scatters less,
// replaces them from nearer.
constexpr double RereadFrom = 1.25;
constexpr double RereadFromLongRun = 1.12;
constexpr std::size_t LongRun = 6;
constexpr int FirstMarks = 16;
// Later, a step of speed is told from a ragged hand's scatter by being larger.
constexpr double RereadLater = 1.35;

bool usableSpeed(double wpm) { return std::isfinite(wpm) && wpm > 0; }

}  // namespace

TimingClassifier::TimingClassifier(double wpm)
    : setWpm_(usableSpeed(wpm) ? wpm : 20),
      shortestDot_(dotMicrosecondsAt(FastestWpm)),
      longestDot_(dotMicrosecondsAt(SlowestWpm)),
      markDot_(),
      gapDot_(),
      letterGap_(),
      wordGap_() {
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
    keepInOrder();
}

void TimingClassifier::restartFromSetSpeed() {
    recent_.clear();
    marksSinceRestart_ = 0;
    sinceRestart_.clear();
    writtenSinceRestart_ = 0;
    keepingSinceRestart_ = !down_ && rest_ == Rest::WordEnded;
    const double dot = dotMicrosecondsAt(setWpm_);
    startFrom({dot, dot, units::CharacterGap * dot, units::WordGap * dot});
}

TimingClassifier::Rhythm TimingClassifier::rhythm() const {
    return {markDot_.length, gapDot_.length, letterGap_.length * gapDot_.length, wordGap_.length * gapDot_.length};
}

void TimingClassifier::startFrom(const Rhythm& rhythm) {
    auto usable = [](double length, double otherwise) { return std::isfinite(length) && length > 0 ? length : otherwise; };
    const double dot = dotMicrosecondsAt(setWpm_);
    markDot_ = {std::clamp(usable(rhythm.markDot, dot), shortestDot_, longestDot_), FirstScatter};
    gapDot_ = {std::clamp(usable(rhythm.gapDot, markDot_.length), shortestDot_, longestDot_), FirstScatter};
    letterGap_ = {usable(rhythm.letterGap, units::CharacterGap * gapDot_.length) / gapDot_.length, FirstScatter};
    wordGap_ = {usable(rhythm.wordGap, units::WordGap * gapDot_.length) / gapDot_.length, FirstScatter};
    keepInOrder();
}

void TimingClassifier::keepInOrder() {
    letterGap_.length = std::clamp(letterGap_.length, LeastStep, LongestGapInDots / LeastStep);
    wordGap_.length = std::clamp(wordGap_.length, LeastStep * letterGap_.length, LongestGapInDots);
}

KeyTime TimingClassifier::clamped(KeyTime at) {
    latest_ = std::max(latest_, at);
    return latest_;
}

// Each threshold is rounded up to a whole microsecond, so that the time nextDecision() names is
// the first at which the decision is made.
KeyTime TimingClassifier::dashFrom() const { return KeyTime(std::llround(std::ceil(units::DotOrDash * markDot_.length))); }
KeyTime TimingClassifier::letterEndFrom() const {
    return KeyTime(std::llround(std::ceil((units::ElementGap + letterGap_.length) * gapDot_.length / 2)));
}
KeyTime TimingClassifier::wordEndFrom() const {
    return KeyTime(std::llround(std::ceil((letterGap_.length + wordGap_.length) * gapDot_.length / 2)));
}

void TimingClassifier::learn(FollowedDot& dot, double said, double shortest, double longest) const {
    if (!following_) return;
    if (said < dot.length / 2 || said > dot.length * 2) return;
    const double deviation = (said - dot.length) / dot.length;
    dot.scatter += ScatterWeight * (deviation * deviation - dot.scatter);
    const double weight = std::clamp(std::sqrt(ExpectedChange / dot.scatter), LightestWeight, HeaviestWeight);
    dot.length = std::clamp(dot.length + weight * (said - dot.length), shortest, longest);
}

void TimingClassifier::rereadFromRecentMarks() {
    if (!following_ || !rereadFromMarks_) return;
    const std::optional<RecentKeying::Lengths> lengths = recent_.lengthsFromMarks();
    if (!lengths) return;
    const bool early = marksSinceRestart_ <= FirstMarks;
    const bool longRun = lengths->marks >= LongRun;
    const double from = !early ? RereadLater : longRun ? RereadFromLongRun : RereadFrom;
    auto farFrom = [from](double said, double followed) { return said >= from * followed || followed >= from * said; };
    // The gaps of a long run too: a followed gap length that went astray in a step of speed
    // keeps misreading letter and word ends while the marks read right.
    if (!farFrom(lengths->markDot, markDot_.length) && !(longRun && farFrom(lengths->gapDot, gapDot_.length))) return;
    // Only marks that were misread are written again: far from the lengths that read them.
    const double ratio = lengths->markDot / markDot_.length;
    const bool misread = ratio >= RereadFrom || ratio <= 1 / RereadFrom;
    markDot_ = {std::clamp(lengths->markDot, shortestDot_, longestDot_), FirstScatter};
    gapDot_ = {std::clamp(lengths->gapDot, shortestDot_, longestDot_), FirstScatter};
    keepInOrder();
    if (keepingSinceRestart_ && misread) rewriteSinceRestart();
}

// The marks since the restart and the rests between them, read with the present lengths.
void TimingClassifier::rewriteSinceRestart() {
    QString text;
    for (std::size_t i = 0; i < sinceRestart_.size(); ++i) {
        if (i > 0) {
            const KeyTime rest = sinceRestart_[i].down - sinceRestart_[i - 1].up;
            if (rest < letterEndFrom()) text += elementGap();
            else if (rest < wordEndFrom()) text += letterEnd();
            else text += letterEnd() + wordEnd();
        }
        text += sinceRestart_[i].up - sinceRestart_[i].down >= dashFrom() ? QStringLiteral("-") : QStringLiteral(".");
    }
    retract(writtenSinceRestart_);
    write(text);
}

void TimingClassifier::write(const QString& text) {
    notation_ += text;
    if (keepingSinceRestart_) writtenSinceRestart_ += text.size();
}

void TimingClassifier::retract(qsizetype characters) {
    const qsizetype untaken = std::min(characters, notation_.size());
    notation_.chop(untaken);
    retracted_ += characters - untaken;
    if (keepingSinceRestart_) writtenSinceRestart_ -= characters;
}

void TimingClassifier::forgetWritten() {
    keepingSinceRestart_ = false;
    sinceRestart_.clear();
}

qsizetype TimingClassifier::takeRetracted() { return std::exchange(retracted_, 0); }

void TimingClassifier::keyDown(KeyTime at) {
    at = clamped(at);
    advance(at);
    if (down_) return;
    const KeyTime rest = at - upAt_;
    if (afterMark_) recent_.addRest(double(rest.count()));
    switch (rest_) {
    case Rest::ElementEnded:  // shorter than a letter end, or advance() would have ended it
        write(elementGap());
        learn(gapDot_, double(rest.count()), shortestDot_, longestDot_);
        break;
    case Rest::LetterEnded:
        // A letter gap says how long a gap dot is now, and how many of them the spacing leaves.
        learn(gapDot_, double(rest.count()) / letterGap_.length, shortestDot_, longestDot_);
        if (spacingFollowed_) learn(letterGap_, double(rest.count()) / gapDot_.length, LeastStep, LongestGapInDots);
        break;
    case Rest::WordEnded:  // a pause longer than twice the word gap teaches nothing (see learn)
        if (spacingFollowed_ && afterMark_) {
            learn(wordGap_, double(rest.count()) / gapDot_.length, LeastStep, LongestGapInDots);
        }
        break;
    }
    keepInOrder();
    down_ = true;
    downAt_ = at;
}

void TimingClassifier::keyUp(KeyTime at) {
    at = clamped(at);
    if (!down_) return;
    const KeyTime mark = at - downAt_;
    const bool dash = mark >= dashFrom();
    write(dash ? QStringLiteral("-") : QStringLiteral("."));
    learn(markDot_, double(mark.count()) / (dash ? units::Dash : units::Dot), shortestDot_, longestDot_);
    recent_.addMark(double(mark.count()));
    ++marksSinceRestart_;
    if (keepingSinceRestart_) {
        if (marksSinceRestart_ <= FirstMarks) sinceRestart_.push_back({downAt_, at});
        else keepingSinceRestart_ = false;
    }
    rereadFromRecentMarks();
    down_ = false;
    afterMark_ = true;
    upAt_ = at;
    rest_ = Rest::ElementEnded;
}

void TimingClassifier::withdrawMark() { down_ = false; }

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
    keepingSinceRestart_ = false;
    advance(now);
    if (rest_ == Rest::ElementEnded) write(letterEnd());
    rest_ = Rest::WordEnded;
    afterMark_ = false;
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
    return layout_ == engine::morse::Layout::Spaced ? QString(units::ElementGap, u' ') : QString();
}

QString TimingClassifier::letterEnd() const {
    return layout_ == engine::morse::Layout::Spaced ? QString(units::CharacterGap, u' ') : QStringLiteral(" ");
}

// Written after the letter end, so that the whole word gap is the word gap's spaces, or " / ".
QString TimingClassifier::wordEnd() const {
    return layout_ == engine::morse::Layout::Spaced ? QString(units::TextSpace, u' ') : QStringLiteral("/ ");
}

}  // namespace keyer
