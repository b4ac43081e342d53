#include "sound/recording/RecordingDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace recording {
namespace {

constexpr double SearchSecondsKept = 30;
constexpr double SearchSecondsTrimmedAt = 40;
constexpr std::int64_t WarmupMilliseconds = 3000;
// A live reading's warm-up: the second in which the tone was found, or this much when the
// pitch is told.
constexpr std::int64_t LiveWarmupMilliseconds = 1000;
// Live, told the pitch: how far on either side of it a keyed tone is looked for, to know when
// the keying begins.
constexpr double ToldPitchSearchedHz = 150;
// The envelope's readings begin once its window is filled: a warm-up this much shorter than
// the second searched ends with it.
constexpr std::int64_t LiveWarmupShort = 50;
// The longest start whose sums of a millisecond are kept, to be read again once the first speed
// is known; and the pieces the samples are taken in.
constexpr double KeptSeconds = 60;
constexpr std::size_t PieceSamples = 4096;
// The marks the first speed is measured from.
constexpr std::size_t FirstMarks = 40;
// Marks and gaps shorter than this part of a dot are taken for crackles and fades.
constexpr double ShortestPart = 1.0 / 3;
// And before the speed is known, marks and gaps shorter than a third of a dot at 60 WPM.
constexpr double ShortestMarkSeconds = 0.020 / 3;
// Two groups of the longer gaps are letter and word gaps when the longer group is at least this
// many times the shorter (an even rhythm has 7 / 3, and ±20 % scatter within one group stays
// well below).
constexpr double FarApart = 1.8;
// Two groups of marks are dots and dashes when the longer group is at least this many times the
// shorter (a dash is three dots). Among the first marks, less: through the first window the
// dots of fast letters after long gaps (the tone's level sinks in them) come out half a dot and
// more too long, the dashes hardly longer, so that they lie less than twice apart. (The few
// marks looked at for a step of the speed, some of them broken by noise, need the wider part.)
constexpr double DotsAndDashesApart = 2;
constexpr double FirstDotsAndDashesApart = 1.6;
// The longer gaps all of one length are word gaps (every letter a word of its own) when they are
// about the seven dots of even spacing, between these many dots (the mean of a mark's dot and a
// gap's, which the follower's window does not change); otherwise letter gaps, which Farnsworth's
// spacing can stretch well past three dots.
constexpr double WordGapDotsFrom = 6;
constexpr double WordGapDotsTo = 8.5;
// A recording quieter than this (root mean square, full scale 1) holds no sound: -90 dBFS.
constexpr double SilentBelow = 3.2e-5;
constexpr double ShortestSeconds = 0.1;
// The marks a step of the speed is looked for in, how far from the followed dot the dot they
// give must lie, and how much better it must fit them.
constexpr std::size_t RecentMarks = 10;
constexpr double StepRatio = 1.4;
constexpr double BetterFit = 0.5;
// The largest step looked for, faster or slower: the marks ahead are taken as a station this
// many times faster would key them (a third of the dot followed would close the gaps of a
// station at twice the speed where noise has shortened them).
constexpr double StepRatioSeen = 2.5;
// And how well the new lengths must fit the marks they are measured from, as a mean distance in
// logarithms (a station keyed evenly fits within 0.1, or 0.16 in noise; faint marks broken by
// noise do not).
constexpr double StepFit = 0.17;
// Live: a mark and the gap before it this far from the followed lengths (in logarithms, as
// distance() measures them) wait to be read until a step of the speed can be told: the marks
// of an even station lie within 0.2, those of a station at half or twice the speed 0.8 away.
constexpr double Unlike = 0.5;
// A rest this many word gaps long is a pause after which the speed is measured afresh.
constexpr double PauseInWordGaps = 2;
// How many marks around a mark say whether the tone stands clear of the noise, and the median
// strength (a mark's envelope over the noise floor) they need: noise that crosses the
// thresholds gives 2.5 to 2.8, a tone still read right 4 and more.
constexpr std::size_t MarksBefore = 4;
constexpr std::size_t MarksAfter = 3;
constexpr double ClearStrength = 3.2;
// The first lengths are measured on the marks at least this part as strong as the strongest
// quarter, or strong enough.
constexpr double StrongPart = 0.75;
// A mark this strong is strong enough (a tone well clear of the noise: in a clean recording the
// dots are somewhat weaker than the dashes, and must not be left out).
constexpr double StrongEnough = 6;
// The follower's window, in dots, once the speed is known.
constexpr double WindowPart = 0.4;
// But no shorter than this, unless the dots are shorter than it (above about 70 WPM): then six
// tenths of the mean of a mark's dot and a gap's (the first window lengthens the one and
// shortens the other, and leaves their mean).
constexpr double UsualShortestWindowSeconds = 0.012;
constexpr double FastWindowPart = 0.6;
// The follower's window while the first speed is being measured: noise makes fewer false
// marks through it than through the shortest, and the fastest dots still pass.
constexpr double FirstWindowSeconds = 0.020;
// Through it the dots of 80 WPM and more (15 ms and less) run into one another. A tone this
// many times above the envelope's lowest tenth over the warm-up (the noise, or silence; the floor
// itself can be the tails of marks closer than the window is long) makes no false marks even
// through the shortest window: the first speed is measured through that.
constexpr double ClearContrast = 20;
constexpr double ClearFirstWindowSeconds = 0.008;
// Fewer marks read than the first speed is measured from, where this many times more were not,
// are noise that stood clear by chance.
constexpr std::int64_t ManyMoreUnclear = 4;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The medians of the short and the long ones, parted where the logarithms of the two groups
// scatter least; one group when there are fewer than two values.
std::pair<double, double> shortAndLong(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n < 2) return {median(values), median(values)};
    std::vector<double> logs(n), sum(n + 1, 0.0), squares(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        logs[i] = std::log(std::max(values[i], 1e-9));
        sum[i + 1] = sum[i] + logs[i];
        squares[i + 1] = squares[i] + logs[i] * logs[i];
    }
    auto scatter = [&](std::size_t from, std::size_t to) {
        const double count = double(to - from), s = sum[to] - sum[from];
        return squares[to] - squares[from] - s * s / count;
    };
    std::size_t split = 1;
    double best = scatter(0, 1) + scatter(1, n);
    for (std::size_t k = 2; k < n; ++k) {
        const double cost = scatter(0, k) + scatter(k, n);
        if (cost < best) {
            best = cost;
            split = k;
        }
    }
    return {median({values.begin(), values.begin() + std::ptrdiff_t(split)}),
            median({values.begin() + std::ptrdiff_t(split), values.end()})};
}

double windowForDot(double dotSeconds, double gapDotSeconds) {
    const double meanDot = (dotSeconds + gapDotSeconds) / 2;
    return std::max(WindowPart * dotSeconds, std::min(UsualShortestWindowSeconds, FastWindowPart * meanDot));
}

bool isWordGap(double gap, double dot) { return gap >= WordGapDotsFrom * dot && gap <= WordGapDotsTo * dot; }

// The sum of the squares, summed apart so that no sample waits on the one before; samples that
// are not numbers count as silence.
double energyOf(std::span<const float> samples) {
    // In floats: a piece is a few thousand samples, each lane sums a few hundred of them.
    constexpr std::size_t Width = 8;
    std::array<float, Width> lanes{};
    std::size_t i = 0;
    for (; i + Width <= samples.size(); i += Width) {
        for (std::size_t k = 0; k < Width; ++k) lanes[k] += samples[i + k] * samples[i + k];
    }
    for (; i < samples.size(); ++i) lanes[0] += samples[i] * samples[i];
    double energy = 0;
    for (const float lane : lanes) energy += double(lane);
    if (std::isfinite(energy)) return energy;
    energy = 0;
    for (const float x : samples) {
        if (std::isfinite(x)) energy += double(x) * double(x);
    }
    return energy;
}

}  // namespace

QString RecordingResult::reason() const {
    switch (outcome) {
    case Outcome::Decoded:
        return {};
    case Outcome::TooShort:
        return QStringLiteral("The recording is too short to hold Morse code.");
    case Outcome::Silent:
        return QStringLiteral("The recording is silent.");
    case Outcome::NoTone:
        return QStringLiteral("No tone between 300 and 1500 Hz stands out in the recording: it holds no Morse code.");
    case Outcome::NotKeyed:
        return QStringLiteral("The tone at %1 Hz is not keyed on and off: it holds no Morse code.")
            .arg(std::lround(toneHz));
    case Outcome::Unreadable:
        return QStringLiteral("The tone at %1 Hz never stands clear of the noise: no readable Morse.")
            .arg(std::lround(toneHz));
    }
    return {};
}

RecordingDecoder::RecordingDecoder(double sampleRate, engine::morse::Layout layout, const DecoderLocks& locks)
    : rate_(std::isfinite(sampleRate) && sampleRate > 0 ? sampleRate : 1), layout_(layout), locks_(locks), search_(rate_),
      marksBefore_(MarksBefore), marksAfter_(MarksAfter) {
    if (locks_.wpm) {
        // The speed told: the marks are read from the first one on, their lengths kept at it;
        // only the spacing is followed (it may be Farnsworth's).
        classifier_ = std::make_unique<keyer::TimingClassifier>(*locks_.wpm);
        classifier_->setLayout(layout_);
        classifier_->setSpacingFollowed(true);
        classifier_->setSpeedRange(*locks_.wpm, *locks_.wpm);
        firstWpm_ = classifier_->speed();
    }
    if (locks_.toneHz && *locks_.toneHz < rate_ / 2) lockOnto(*locks_.toneHz);
}

RecordingDecoder::~RecordingDecoder() = default;

void RecordingDecoder::readLive() {
    if (samples_ > 0) return;
    live_ = true;
    marksBefore_ = MarksBefore + MarksAfter;
    marksAfter_ = 0;
    search_.lookEveryFrame();
    if (follower_) {
        // The pitch told: its levels are measured once a keyed tone is heard near it (noise
        // before the keying would give levels that make noise of the first letters).
        follower_.reset();
        search_.setBand(toneHz_ - ToldPitchSearchedHz, toneHz_ + ToldPitchSearchedHz);
    }
}

void RecordingDecoder::setFilter(double centreHz, double widthHz) {
    if (!std::isfinite(centreHz) || !std::isfinite(widthHz) || widthHz <= 0) return;
    search_.setBand(centreHz - widthHz / 2, centreHz + widthHz / 2);
    filterWidth_ = widthHz;
}

double RecordingDecoder::speedWpm() const { return classifier_ ? classifier_->speed() : 0; }

double RecordingDecoder::squelchDecibels() { return 20 * std::log10(ClearStrength); }

// In pieces, so that what was seen when the first marks are in is the same however the
// samples come.
void RecordingDecoder::feed(std::span<const float> samples) {
    while (!samples.empty()) {
        const std::size_t piece = std::min<std::size_t>(samples.size(), PieceSamples);
        feedPiece(samples.first(piece));
        samples = samples.subspan(piece);
    }
}

void RecordingDecoder::feedPiece(std::span<const float> samples) {
    samples_ += std::int64_t(samples.size());
    energy_ += energyOf(samples);
    if (follower_) {
        follower_->feed(samples);
    } else {
        searched_.insert(searched_.end(), samples.begin(), samples.end());
        search_.feed(samples);
        if (const std::optional<double> tone = search_.tone()) {
            lockOnto(live_ && locks_.toneHz ? toneHz_ : *tone);
        } else if (double(searched_.size()) > SearchSecondsTrimmedAt * rate_) {
            // No tone in what is dropped: the search has looked at it.
            const std::size_t dropped = searched_.size() - std::size_t(SearchSecondsKept * rate_);
            searched_.erase(searched_.begin(), searched_.begin() + std::ptrdiff_t(dropped));
            searchedFrom_ += std::int64_t(dropped);
        }
    }
    takeEdges();
    settle();
}

void RecordingDecoder::lockOnto(double toneHz) {
    toneHz_ = toneHz;
    follower_ = std::make_unique<ToneFollower>(rate_, toneHz, searchedFrom_);
    if (filterWidth_ > 0) follower_->setBandWidth(filterWidth_);
    follower_->setWindowSeconds(locks_.wpm ? windowForDot(1.2 / *locks_.wpm, 1.2 / *locks_.wpm) : FirstWindowSeconds);
    const auto searchedMs = std::int64_t(double(searched_.size()) * 1000 / rate_);
    if (live_) {
        // The search found the tone in what it saw, so the levels can be measured on that.
        follower_->shortenWarmup(searchedMs > 0 ? std::max<std::int64_t>(searchedMs - LiveWarmupShort, 1) : LiveWarmupMilliseconds);
    } else {
        follower_->setWarmupMilliseconds(std::max(WarmupMilliseconds, searchedMs));
        if (!locks_.wpm) follower_->keepForReadingAgain(KeptSeconds);
    }
    follower_->feed(searched_);
    std::vector<float>().swap(searched_);
}

// The first marks, read through the first window, gave the speed: the tone is followed
// through a window that suits it, from the start again, and the first marks are measured
// anew from what that window reads.
void RecordingDecoder::readAgain(const Rhythm& rhythm) {
    readAgain_ = true;
    follower_->readAgain(windowForDot(rhythm.dot / rate_, rhythm.gapDot / rate_));
    markFrom_.reset();
    queued_.clear();
    around_.clear();
    judged_ = 0;
    clearMarks_ = unclearMarks_ = 0;
    unclearFrom_.reset();
    rhythmBeforeUnclear_.reset();
    unreadable_.clear();
    takeEdges();
}

// Once the warm-up has measured the levels, a clear tone is read from the start again through
// the shortest window (what is kept stays kept, for the reading at the speed found).
void RecordingDecoder::chooseFirstWindow() {
    if (firstWindowChosen_ || !follower_->measured()) return;
    firstWindowChosen_ = true;
    if (locks_.wpm || live_ || readAgain_ || !follower_->canReadAgain()) return;
    if (follower_->toneLevel() < ClearContrast * follower_->quietLevel()) return;
    follower_->readAgain(ClearFirstWindowSeconds, true);
}

void RecordingDecoder::takeEdges() {
    if (!follower_) return;
    chooseFirstWindow();
    for (const ToneEdge& edge : follower_->takeEdges()) {
        if (readAgainWith_) break;  // the rest is read again
        if (edge.on) {
            markFrom_ = edge.sample;
        } else if (markFrom_) {
            addMark({*markFrom_, edge.sample, edge.strength});
            markFrom_.reset();
        }
    }
    if (readAgainWith_) {
        const Rhythm rhythm = *readAgainWith_;
        readAgainWith_.reset();
        readAgain(withinRange(rhythm));
    }
}

void RecordingDecoder::addMark(const Mark& mark) {
    around_.push_back(mark);
    judgeMarks(false);
}

// Whether the tone stands clear of the noise where a mark lies: the median strength of the
// marks around it (a few before, a few after) is well above what noise crossing the
// thresholds gives. Marks where it does not are not read (their letters would be noise), and
// the stretch they cover is kept. Those that do go on to be classified.
void RecordingDecoder::judgeMarks(bool toTheEnd) {
    while (around_.size() > judged_ + (toTheEnd ? 0 : marksAfter_)) {
        const std::size_t to = std::min(around_.size(), judged_ + marksAfter_ + 1);
        std::vector<double> strengths;
        for (std::size_t i = judged_ > marksBefore_ ? judged_ - marksBefore_ : 0; i < to; ++i) {
            strengths.push_back(around_[i].strength);
        }
        const Mark& mark = around_[judged_];
        // Live, with no marks after it to tell: a mark well clear of the noise by itself is read
        // even where the marks before it were noise (the first one after noise is).
        squelchOpen_ = median(strengths) >= ClearStrength || (live_ && mark.strength >= StrongEnough);
        if (squelchOpen_) {
            ++clearMarks_;
            queued_.push_back(mark);
            // The gap before it spans marks that were not read: it says nothing of the spacing.
            if (unclearFrom_) queued_.back().gapKnown = false;
            if (live_ && !locks_.wpm && !spacingMeasured_) firstRead_.push_back(queued_.back());
            endUnclearStretch();
            if (classifier_) {
                classifyQueued(false);
            } else if (queued_.size() >= FirstMarks) {
                if (!readAgain_ && follower_->canReadAgain()) {
                    readAgainWith_ = measureQueued();
                    return;
                }
                startClassifying();
            }
        } else {
            ++unclearMarks_;
            if (!unclearFrom_) {
                unclearFrom_ = mark.from;
                unclearInStretch_ = 0;
                if (classifier_) rhythmBeforeUnclear_ = classifier_->rhythm();
            }
            unclearTo_ = mark.to;
            ++unclearInStretch_;
        }
        ++judged_;
        while (judged_ > marksBefore_) {
            around_.pop_front();
            --judged_;
        }
    }
}

// A stretch of a few unclear marks is noise crossing the thresholds in the gaps; a longer one
// is a stretch of the recording where no Morse could be read.
// After such a stretch the classifier goes on from the lengths it had before it: what the
// noise at its edges taught it is forgotten.
void RecordingDecoder::endUnclearStretch() {
    if (!unclearFrom_) return;
    if (unclearInStretch_ > MarksBefore + MarksAfter) {
        unreadable_.push_back({*unclearFrom_ / rate_, unclearTo_ / rate_});
        if (classifier_ && rhythmBeforeUnclear_ && !locks_.wpm) classifier_->startFrom(*rhythmBeforeUnclear_);
    }
    unclearFrom_.reset();
    rhythmBeforeUnclear_.reset();
}

// The first lengths, from the first marks and gaps. Two kinds of marks, dots and dashes, give
// the dot at once; marks of one kind are dots when they are no longer than twice the shortest
// gaps. The gaps shorter than two dots are the gaps inside letters; the longer ones are letter
// gaps, or letter and word gaps when they fall into two groups well apart (as with Farnsworth
// spacing, whose letter and word gaps can be many dots long), or word gaps when they are all
// about seven dots long.
void RecordingDecoder::startClassifying() {
    const Rhythm rhythm = measureQueued();
    const double microseconds = 1e6 / rate_;
    classifier_ = std::make_unique<keyer::TimingClassifier>(keyer::wpmForDot(rhythm.dot * microseconds));
    classifier_->setLayout(layout_);
    classifier_->setSpacingFollowed(true);
    if (locks_.wpmRange && !locks_.wpm) classifier_->setSpeedRange(locks_.wpmRange->slowest, locks_.wpmRange->fastest);
    startFrom(rhythm);
    firstWpm_ = classifier_->speed();
    classifyQueued(false);
}

RecordingDecoder::Rhythm RecordingDecoder::measureQueued() {
    dropCrackles(queued_, ShortestMarkSeconds * rate_, ShortestMarkSeconds * rate_);
    return measureStrong(queued_);
}

RecordingDecoder::Rhythm RecordingDecoder::measureStrong(const std::deque<Mark>& queued) {
    // Fading leaves faint marks and noise between the strong ones: the lengths are measured on
    // the strong ones and the gaps between them.
    std::vector<double> strengths;
    for (const Mark& mark : queued) strengths.push_back(mark.strength);
    std::sort(strengths.begin(), strengths.end());
    const double strong =
        strengths.empty() ? 0 : std::min(StrongPart * strengths[strengths.size() * 3 / 4], StrongEnough);
    std::vector<double> marks, gaps;
    for (std::size_t i = 0; i < queued.size(); ++i) {
        if (queued[i].strength < strong) continue;
        marks.push_back(queued[i].to - queued[i].from);
        if (i > 0 && queued[i].gapKnown && queued[i - 1].strength >= strong) {
            gaps.push_back(queued[i].from - queued[i - 1].to);
        }
    }
    return measureRhythm(marks, gaps, FirstDotsAndDashesApart);
}

RecordingDecoder::Rhythm RecordingDecoder::measureRhythm(const std::vector<double>& marks, const std::vector<double>& gaps,
                                                        double dashesApart) {
    const auto [shortMarks, longMarks] = shortAndLong(marks);
    double dot;
    if (longMarks >= dashesApart * shortMarks) {
        dot = (shortMarks + longMarks / 3) / 2;
    } else {
        const auto [shortGaps, longGaps] = shortAndLong(gaps);
        const double oneDotGap = gaps.empty() ? 0 : (longGaps >= 2 * shortGaps ? shortGaps : median(gaps));
        const double m = median(marks);
        dot = gaps.empty() || m < 2 * oneDotGap ? m : m / 3;
    }
    dot = std::max(dot, 1.0);
    std::vector<double> inside, between;
    for (const double gap : gaps) (gap < 2 * dot ? inside : between).push_back(gap);
    const double gapDot = inside.empty() ? dot : median(inside);
    double letterGap = 3 * gapDot, wordGap = 7 * gapDot;
    if (!between.empty()) {
        const auto [letters, words] = shortAndLong(between);
        if (words >= FarApart * letters) {
            letterGap = letters;
            wordGap = words;
        } else if (const double gap = median(between); isWordGap(gap, (dot + gapDot) / 2)) {
            wordGap = gap;
            letterGap = wordGap * 3 / 7;
        } else {
            letterGap = gap;
            wordGap = letterGap * 7 / 3;
        }
    }
    return {dot, gapDot, letterGap, wordGap};
}

// The lengths at the nearest speed of the range told, when they lie outside it; the spacing
// keeps its numbers of dots.
RecordingDecoder::Rhythm RecordingDecoder::withinRange(Rhythm rhythm) const {
    if (!locks_.wpmRange || locks_.wpm) return rhythm;
    const double microseconds = 1e6 / rate_;
    const double dot = std::clamp(rhythm.dot, keyer::dotMicrosecondsAt(locks_.wpmRange->fastest) / microseconds,
                                  keyer::dotMicrosecondsAt(locks_.wpmRange->slowest) / microseconds);
    const double scale = dot / rhythm.dot;
    return {dot, rhythm.gapDot * scale, rhythm.letterGap * scale, rhythm.wordGap * scale};
}

void RecordingDecoder::startFrom(const Rhythm& told) {
    const Rhythm rhythm = withinRange(told);
    if (follower_) follower_->setWindowSeconds(windowForDot(rhythm.dot / rate_, rhythm.gapDot / rate_));
    const double microseconds = 1e6 / rate_;
    classifier_->startFrom({rhythm.dot * microseconds, rhythm.gapDot * microseconds, rhythm.letterGap * microseconds,
                            rhythm.wordGap * microseconds});
}

// How far one mark and the gap before it lie from what `rhythm` makes of them (one or three
// dots for a mark; a gap inside a letter, a letter gap or a word gap for a gap, and nothing for
// a longer one), in logarithms.
double RecordingDecoder::distance(const Recent& r, const Rhythm& rhythm) {
    auto nearest = [](double length, std::initializer_list<double> lengths) {
        double best = std::numeric_limits<double>::infinity();
        for (const double l : lengths) best = std::min(best, std::abs(std::log(length / l)));
        return best;
    };
    double d = nearest(r.mark, {rhythm.dot, 3 * rhythm.dot});
    if (r.gapBefore > 0 && r.gapBefore < rhythm.wordGap) {
        d += nearest(r.gapBefore, {rhythm.gapDot, rhythm.letterGap, rhythm.wordGap});
    }
    return d;
}

// How far the marks and gaps lie from what `rhythm` makes of them: the mean of their distances.
double RecordingDecoder::misfit(const std::vector<Recent>& recent, const Rhythm& rhythm) {
    double sum = 0;
    for (const Recent& r : recent) sum += distance(r, rhythm);
    return sum / double(2 * recent.size());
}

RecordingDecoder::Rhythm RecordingDecoder::followedRhythm() const {
    const keyer::TimingClassifier::Rhythm r = classifier_->rhythm();
    const double samples = rate_ / 1e6;
    return {r.markDot * samples, r.gapDot * samples, r.letterGap * samples, r.wordGap * samples};
}

// A station that keys at another speed (a step of the speed, or the next station of a
// contact) is more than the classifier's following keeps up with: its marks say dots of a half
// or of twice the length followed, and are not learned from. So the next few marks and gaps,
// before they are classified, are measured afresh as the first ones were, and when the lengths
// they give differ from the followed ones by more than following would make good, and fit those
// marks and gaps far better, the classifier starts again from them at the mark where the new
// lengths begin to fit better than the old (the first mark of the new station, so that none of
// its letters is read at the old speed). The word gap keeps its number of letter gaps (a pause
// between the stations says nothing of it).
std::optional<RecordingDecoder::Step> RecordingDecoder::stepIn(const std::vector<Recent>& recent) const {
    std::vector<double> marks, gaps;
    for (const Recent& r : recent) {
        marks.push_back(r.mark);
        if (r.gapBefore > 0) gaps.push_back(r.gapBefore);
    }
    const Rhythm followed = followedRhythm();
    Rhythm measured = measureRhythm(marks, gaps, DotsAndDashesApart);
    measured.wordGap = measured.letterGap * followed.wordGap / followed.letterGap;
    auto apart = [](double a, double b) { return a > StepRatio * b || b > StepRatio * a; };
    if (!apart(measured.dot, followed.dot) && !apart(measured.gapDot, followed.gapDot) &&
        !apart(measured.letterGap, followed.letterGap)) {
        return std::nullopt;
    }
    if (measured.dot * StepRatioSeen < followed.dot || measured.dot > StepRatioSeen * followed.dot) return std::nullopt;
    const double fit = misfit(recent, measured);
    if (fit > BetterFit * misfit(recent, followed) || fit > StepFit) return std::nullopt;
    // Where the step lies: the mark that parts the old lengths from the new ones best.
    std::size_t at = 0;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < recent.size(); ++k) {
        double cost = 0;
        for (std::size_t i = 0; i < recent.size(); ++i) cost += distance(recent[i], i < k ? followed : measured);
        if (cost < best) {
            best = cost;
            at = k;
        }
    }
    return Step{at, measured};
}

// The next marks as the classifier would take them from a station of the fastest step: gaps
// shorter than a third of its dot closed, marks shorter than that dropped. A pause says nothing
// of the lengths (its gap is left out), nor does a gap across marks not read.
std::vector<RecordingDecoder::Recent> RecordingDecoder::upcoming(std::vector<std::size_t>* indices) const {
    const double samplesPerMicrosecond = rate_ / 1e6;
    const double pause = PauseInWordGaps * classifier_->rhythm().wordGap * samplesPerMicrosecond;
    const double shortestGap =
        ShortestPart * classifier_->gapDotMicroseconds() * samplesPerMicrosecond / StepRatioSeen;
    const double shortestMark =
        ShortestPart * classifier_->markDotMicroseconds() * samplesPerMicrosecond / StepRatioSeen;
    std::vector<Recent> recent;
    double lastEnd = lastMarkEnd_;
    for (std::size_t i = 0; i < queued_.size() && recent.size() < RecentMarks;) {
        const std::size_t first = i;
        double to = queued_[i].to;
        while (i + 1 < queued_.size() && queued_[i + 1].from - to < shortestGap) to = queued_[++i].to;
        ++i;
        const Mark& mark = queued_[first];
        if (to - mark.from < shortestMark) continue;
        const double gap = lastEnd > 0 && mark.gapKnown ? mark.from - lastEnd : 0;
        recent.push_back({to - mark.from, gap > pause ? 0 : gap});
        if (indices) indices->push_back(first);
        lastEnd = to;
    }
    return recent;
}

// Before the front mark is classified: whether a step of the speed lies in the marks after it.
void RecordingDecoder::lookForStep() {
    if (locks_.wpm || stepFrom_ || live_) return;
    std::vector<std::size_t> indices;
    const std::vector<Recent> recent = upcoming(&indices);
    if (recent.size() < RecentMarks) return;
    if (const std::optional<Step> step = stepIn(recent)) {
        stepFrom_ = queued_[indices[step->at]].from;
        stepRhythm_ = step->rhythm;
    }
}

// Before the first speed is known: marks and gaps too short for any speed the key allows.
void RecordingDecoder::dropCrackles(std::deque<Mark>& marks, double shortestMark, double shortestGap) {
    std::deque<Mark> kept;
    for (const Mark& mark : marks) {
        if (!kept.empty() && mark.from - kept.back().to < shortestGap) kept.back().to = mark.to;
        else kept.push_back(mark);
    }
    marks.clear();
    for (const Mark& mark : kept) {
        if (mark.to - mark.from >= shortestMark) marks.push_back(mark);
    }
}

// After a pause (the other station's turn, often at another speed), the first marks wait until
// there are enough of them to measure, and are read at what they say.
bool RecordingDecoder::holdAfterPause() {
    if (locks_.wpm || queued_.empty()) return false;
    if (!holding_) {
        const double pause = PauseInWordGaps * classifier_->rhythm().wordGap * rate_ / 1e6;
        holding_ = marks_ > 0 && queued_.front().gapKnown && queued_.front().from - lastMarkEnd_ > pause;
    }
    if (!holding_) return false;
    if (queued_.size() < RecentMarks) return true;
    holding_ = false;
    std::vector<Recent> recent;
    for (std::size_t i = 0; i < RecentMarks; ++i) {
        const Mark& mark = queued_[i];
        recent.push_back({mark.to - mark.from, i > 0 && mark.gapKnown ? mark.from - queued_[i - 1].to : 0});
    }
    // These marks, all after the pause, say more than marks ahead that went across it.
    stepFrom_.reset();
    if (const std::optional<Step> step = stepIn(recent)) startFrom(step->rhythm);
    return false;
}

void RecordingDecoder::classifyQueued(bool toTheEnd) {
    if (live_ && !toTheEnd) {
        classifyHeard();
        return;
    }
    if (!toTheEnd && holdAfterPause()) return;
    holding_ = false;
    const double samplesPerMicrosecond = rate_ / 1e6;
    // The next marks are kept back to see a step of the speed coming.
    while (queued_.size() >= (toTheEnd ? 1u : locks_.wpm ? 2u : RecentMarks + 1)) {
        lookForStep();
        Mark& mark = queued_.front();
        if (stepFrom_ && mark.from >= *stepFrom_) {
            startFrom(stepRhythm_);
            stepFrom_.reset();
        }
        if (queued_.size() >= 2 &&
            queued_[1].from - mark.to < ShortestPart * classifier_->gapDotMicroseconds() * samplesPerMicrosecond) {
            mark.to = queued_[1].to;
            queued_.erase(queued_.begin() + 1);
            continue;
        }
        if (mark.to - mark.from >= ShortestPart * classifier_->markDotMicroseconds() * samplesPerMicrosecond) {
            classifier_->keyDown(timeOf(mark.from));
            classifier_->keyUp(timeOf(mark.to));
            lastMarkEnd_ = mark.to;
            ++marks_;
        }
        queued_.pop_front();
    }
    morse_ += classifier_->takeNotation();
}

// Live: what the tone has done up to the latest sample it is known for goes on to be read.
void RecordingDecoder::settle() {
    if (!live_ || !follower_) return;
    double decided = follower_->decidedUntil();
    if (markFrom_) decided = std::min(decided, *markFrom_);
    decided_ = std::max(decided_, decided);
    if (classifier_) classifyHeard();
    else if (firstLetterHeard()) startClassifying();
}

// Whether the marks so far hold a letter and the silence after it: a rest longer than two of
// the dots they give (the gaps inside a letter are one).
bool RecordingDecoder::firstLetterHeard() {
    if (queued_.size() < 2) return false;
    const Rhythm rhythm = measureQueued();
    return !queued_.empty() && decided_ - queued_.back().to >= 2 * std::max(rhythm.dot, rhythm.gapDot);
}

// Live: each mark is classified once the gap after it is known not to be a fade inside it,
// and the rest after the last one is read up to where the tone is known to be off, which ends
// its letter (or word) as soon as the rest is long enough.
void RecordingDecoder::classifyHeard() {
    const double samplesPerMicrosecond = rate_ / 1e6;
    while (!queued_.empty()) {
        Mark& mark = queued_.front();
        const double fade = ShortestPart * classifier_->gapDotMicroseconds() * samplesPerMicrosecond;
        if (queued_.size() >= 2 && queued_[1].from - mark.to < fade) {
            mark.to = queued_[1].to;
            queued_.erase(queued_.begin() + 1);
            continue;
        }
        if (queued_.size() < 2 && decided_ - mark.to < fade) break;
        if (holdUnlikeMark()) break;
        if (stepFrom_ && mark.from >= *stepFrom_) {
            startFrom(stepRhythm_);
            stepFrom_.reset();
        }
        if (mark.to - mark.from >= ShortestPart * classifier_->markDotMicroseconds() * samplesPerMicrosecond) {
            classifier_->keyDown(timeOf(mark.from));
            classifier_->keyUp(timeOf(mark.to));
            lastMarkEnd_ = mark.to;
            ++marks_;
            measureFirstMarksOnce();
        }
        queued_.pop_front();
    }
    const double restUntil = queued_.empty() ? decided_ : std::min(decided_, queued_.front().from);
    if (marks_ > 0 && restUntil > lastMarkEnd_) classifier_->advance(timeOf(restUntil));
    morse_ += classifier_->takeNotation();
}

// Live: the first letter says nothing of the letter and word gaps (they start at three and
// seven gap dots, and following them goes wrong where the spacing is wider, as Farnsworth's
// is: letter gaps past the middle are taken for word gaps, and teach the word gap). So once as
// many marks are heard as a recording's first lengths are measured from (as they came, before
// the classifier's lengths closed any gap), the letter and word gaps start again from what
// they say.
void RecordingDecoder::measureFirstMarksOnce() {
    if (locks_.wpm || spacingMeasured_ || firstRead_.size() < FirstMarks) return;
    // Only the spacing: the dots followed since the first letter know the speed better, unless
    // that letter was misread (broken by noise or a fade) and they say a speed far from what
    // these marks say; then the speed too.
    dropCrackles(firstRead_, ShortestMarkSeconds * rate_, ShortestMarkSeconds * rate_);
    const Rhythm measured = measureStrong(firstRead_);
    const Rhythm followed = followedRhythm();
    const double inGapDots = followed.gapDot / measured.gapDot;
    if (measured.dot > StepRatio * followed.dot || followed.dot > StepRatio * measured.dot) startFrom(measured);
    else startFrom({followed.dot, followed.gapDot, measured.letterGap * inGapDots, measured.wordGap * inGapDots});
    spacingMeasured_ = true;
    std::deque<Mark>().swap(firstRead_);
}

// Live: a mark (with the gap before it) unlike the followed lengths may be the first of a
// station at another speed. It waits, and the letters after it with it, until the marks from it
// on are enough to measure (or the keying stops), and they are read as the file reading reads
// marks ahead: at new lengths from the mark a step starts at, or at the old ones. What was
// handed out before it stays as it was.
bool RecordingDecoder::holdUnlikeMark() {
    if (locks_.wpm || queued_.front().from <= judgedUntil_) return false;
    std::vector<std::size_t> indices;
    const std::vector<Recent> recent = upcoming(&indices);
    if (recent.empty() || distance(recent.front(), followedRhythm()) < Unlike) return false;
    const double pause = PauseInWordGaps * classifier_->rhythm().wordGap * rate_ / 1e6;
    if (recent.size() < RecentMarks && decided_ - queued_.back().to < pause) return true;
    // Noise makes a few marks unlike the rest, and a fade breaks marks into faint pieces;
    // another station makes most of them unlike, and strong.
    const Rhythm followed = followedRhythm();
    const auto unlike = std::count_if(recent.begin(), recent.end(), [&](const Recent& r) { return distance(r, followed) >= Unlike; });
    std::vector<double> strengths;
    for (const std::size_t i : indices) strengths.push_back(queued_[i].strength);
    if (2 * std::size_t(unlike) >= recent.size() && median(strengths) >= StrongEnough) {
        const std::optional<Step> step = stepIn(recent);
        if (step) {
            stepFrom_ = queued_[indices[step->at]].from;
            stepRhythm_ = step->rhythm;
        }
    }
    judgedUntil_ = queued_[indices.back()].from;
    return false;
}

keyer::KeyTime RecordingDecoder::timeOf(double sample) const {
    return keyer::KeyTime(std::llround(sample * 1e6 / rate_));
}

QString RecordingDecoder::takeMorse() {
    QString taken;
    taken.swap(morse_);
    return taken;
}

RecordingResult RecordingDecoder::finish() {
    if (!follower_) {
        if (const std::optional<double> tone = search_.finish()) lockOnto(live_ && locks_.toneHz ? toneHz_ : *tone);
    }
    if (follower_) {
        follower_->finish();
        takeEdges();
        if (markFrom_) {
            addMark({*markFrom_, double(samples_), std::numeric_limits<double>::infinity()});
            markFrom_.reset();
        }
        judgeMarks(true);
    }
    if (!classifier_ && !queued_.empty()) startClassifying();
    if (classifier_) {
        classifyQueued(true);
        classifier_->finish(timeOf(lastMarkEnd_));
        morse_ += classifier_->takeNotation();
    }

    endUnclearStretch();

    RecordingResult result;
    result.toneHz = toneHz_;
    result.unreadable = unreadable_;
    result.marks = marks_;
    if (classifier_) {
        result.firstWpm = firstWpm_;
        result.lastWpm = classifier_->speed();
    }
    const double rms = samples_ > 0 ? std::sqrt(energy_ / double(samples_)) : 0;
    if (double(samples_) < ShortestSeconds * rate_) result.outcome = RecordingResult::Outcome::TooShort;
    else if (rms < SilentBelow) result.outcome = RecordingResult::Outcome::Silent;
    else if (!follower_) result.outcome = RecordingResult::Outcome::NoTone;
    else if (mostlyUnclear()) result.outcome = RecordingResult::Outcome::Unreadable;
    else if (marks_ < 2) result.outcome = RecordingResult::Outcome::NotKeyed;
    else result.outcome = RecordingResult::Outcome::Decoded;
    if (result.decoded()) result.morse = takeMorse();
    else morse_.clear();
    return result;
}

bool RecordingDecoder::mostlyUnclear() const {
    return marks_ < std::int64_t(FirstMarks) && unclearMarks_ > ManyMoreUnclear * marks_;
}

RecordingResult decodeSamples(std::span<const float> samples, double sampleRate, engine::morse::Layout layout,
                              const DecoderLocks& locks) {
    RecordingDecoder decoder(sampleRate, layout, locks);
    decoder.feed(samples);
    return decoder.finish();
}

}  // namespace recording
