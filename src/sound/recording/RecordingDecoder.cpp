#include "sound/recording/RecordingDecoder.h"

#include <algorithm>
#include <cmath>

namespace recording {
namespace {

constexpr double SearchSecondsKept = 30;
constexpr double SearchSecondsTrimmedAt = 40;
constexpr std::int64_t WarmupMilliseconds = 3000;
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
// A recording quieter than this (root mean square, full scale 1) holds no sound: -90 dBFS.
constexpr double SilentBelow = 3.2e-5;
constexpr double ShortestSeconds = 0.1;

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
    }
    return {};
}

RecordingDecoder::RecordingDecoder(double sampleRate, morse::Layout layout)
    : rate_(std::isfinite(sampleRate) && sampleRate > 0 ? sampleRate : 1), layout_(layout), search_(rate_) {}

RecordingDecoder::~RecordingDecoder() = default;

void RecordingDecoder::feed(std::span<const float> samples) {
    samples_ += std::int64_t(samples.size());
    for (const float x : samples) {
        if (std::isfinite(x)) energy_ += double(x) * double(x);
    }
    if (follower_) {
        follower_->feed(samples);
    } else {
        searched_.insert(searched_.end(), samples.begin(), samples.end());
        search_.feed(samples);
        if (const std::optional<double> tone = search_.tone()) {
            lockOnto(*tone);
        } else if (double(searched_.size()) > SearchSecondsTrimmedAt * rate_) {
            // No tone in what is dropped: the search has looked at it.
            const std::size_t dropped = searched_.size() - std::size_t(SearchSecondsKept * rate_);
            searched_.erase(searched_.begin(), searched_.begin() + std::ptrdiff_t(dropped));
            searchedFrom_ += std::int64_t(dropped);
        }
    }
    takeEdges();
}

void RecordingDecoder::lockOnto(double toneHz) {
    toneHz_ = toneHz;
    follower_ = std::make_unique<ToneFollower>(rate_, toneHz, searchedFrom_);
    const auto searchedMs = std::int64_t(double(searched_.size()) * 1000 / rate_);
    follower_->setWarmupMilliseconds(std::max(WarmupMilliseconds, searchedMs));
    follower_->feed(searched_);
    std::vector<float>().swap(searched_);
}

void RecordingDecoder::takeEdges() {
    if (!follower_) return;
    for (const ToneEdge& edge : follower_->takeEdges()) {
        if (edge.on) {
            markFrom_ = edge.sample;
        } else if (markFrom_) {
            addMark({*markFrom_, edge.sample});
            markFrom_.reset();
        }
    }
}

void RecordingDecoder::addMark(const Mark& mark) {
    queued_.push_back(mark);
    if (classifier_) classifyQueued(false);
    else if (queued_.size() >= FirstMarks) startClassifying();
}

// The first lengths, from the first marks and gaps. Two kinds of marks, dots and dashes, give
// the dot at once; marks of one kind are dots when they are no longer than twice the shortest
// gaps. The gaps shorter than two dots are the gaps inside letters; the longer ones are letter
// gaps, or letter and word gaps when they fall into two groups well apart (as with Farnsworth
// spacing, whose letter and word gaps can be many dots long).
void RecordingDecoder::startClassifying() {
    dropCrackles(ShortestMarkSeconds * rate_, ShortestMarkSeconds * rate_);
    std::vector<double> marks, gaps;
    for (std::size_t i = 0; i < queued_.size(); ++i) {
        marks.push_back(queued_[i].to - queued_[i].from);
        if (i > 0) gaps.push_back(queued_[i].from - queued_[i - 1].to);
    }
    const auto [shortMarks, longMarks] = shortAndLong(marks);
    double dot;
    if (longMarks >= 2 * shortMarks) {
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
        } else {
            letterGap = median(between);
            wordGap = letterGap * 7 / 3;
        }
    }
    const double microseconds = 1e6 / rate_;
    classifier_ = std::make_unique<keyer::TimingClassifier>(keyer::wpmForDot(dot * microseconds));
    classifier_->setLayout(layout_);
    classifier_->setSpacingFollowed(true);
    classifier_->startFrom({dot * microseconds, gapDot * microseconds, letterGap * microseconds, wordGap * microseconds});
    firstWpm_ = classifier_->speed();
    classifyQueued(false);
}

// Before the first speed is known: marks and gaps too short for any speed the key allows.
void RecordingDecoder::dropCrackles(double shortestMark, double shortestGap) {
    std::deque<Mark> kept;
    for (const Mark& mark : queued_) {
        if (!kept.empty() && mark.from - kept.back().to < shortestGap) kept.back().to = mark.to;
        else kept.push_back(mark);
    }
    queued_.clear();
    for (const Mark& mark : kept) {
        if (mark.to - mark.from >= shortestMark) queued_.push_back(mark);
    }
}

void RecordingDecoder::classifyQueued(bool toTheEnd) {
    const double samplesPerMicrosecond = rate_ / 1e6;
    while (queued_.size() >= (toTheEnd ? 1u : 2u)) {
        Mark& mark = queued_.front();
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
        if (const std::optional<double> tone = search_.finish()) lockOnto(*tone);
    }
    if (follower_) {
        follower_->finish();
        takeEdges();
        if (markFrom_) {
            addMark({*markFrom_, double(samples_)});
            markFrom_.reset();
        }
    }
    if (!classifier_ && !queued_.empty()) startClassifying();
    if (classifier_) {
        classifyQueued(true);
        classifier_->finish(timeOf(lastMarkEnd_));
        morse_ += classifier_->takeNotation();
    }

    RecordingResult result;
    result.toneHz = toneHz_;
    result.marks = marks_;
    if (classifier_) {
        result.firstWpm = firstWpm_;
        result.lastWpm = classifier_->speed();
    }
    const double rms = samples_ > 0 ? std::sqrt(energy_ / double(samples_)) : 0;
    if (double(samples_) < ShortestSeconds * rate_) result.outcome = RecordingResult::Outcome::TooShort;
    else if (rms < SilentBelow) result.outcome = RecordingResult::Outcome::Silent;
    else if (!follower_) result.outcome = RecordingResult::Outcome::NoTone;
    else if (marks_ < 2) result.outcome = RecordingResult::Outcome::NotKeyed;
    else result.outcome = RecordingResult::Outcome::Decoded;
    if (result.decoded()) result.morse = takeMorse();
    else morse_.clear();
    return result;
}

RecordingResult decodeSamples(std::span<const float> samples, double sampleRate, morse::Layout layout) {
    RecordingDecoder decoder(sampleRate, layout);
    decoder.feed(samples);
    return decoder.finish();
}

}  // namespace recording
