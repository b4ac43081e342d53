#include "sound/recording/ToneFollower.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace recording {
namespace {

constexpr double WindowSeconds = 0.012;
// The shortest window the speed may ask for (six tenths of a dot at 99 WPM).
constexpr double ShortestWindowSeconds = 0.007;
// The longest window the speed may ask for (a third of a dot at 10 WPM).
constexpr double LongestWindowSeconds = 0.040;
constexpr double ReadingSeconds = 0.001;
constexpr double OnFraction = 0.6;
constexpr double OffFraction = 0.4;
constexpr std::size_t HoldReadings = 3;
// How fast the levels follow (per reading of 1 ms: a time constant of about 0.3 s), and the
// least contrast between them that counts as keying (12 dB): a steady tone or plain noise, whose
// envelope only wavers, never crosses the thresholds then.
constexpr double LevelWeight = 1.0 / 300;
constexpr double LeastContrast = 4;
// While the tone's level is a third of its recent peak or less (a fade), readings of the noise floor far
// stronger than it count a tenth as much: noise alone is that strong only now and then, the
// faded tone often, with readings near the floor in the gaps between its marks. When fewer
// than a third of the last quarter of a second's readings are near the floor, it is the noise
// that has grown, and they count in full. The peak sinks with a time constant of 5 s.
constexpr double FarAboveFloor = 2.5;
constexpr double AboveFloorPart = 0.1;
constexpr double FadedBelowPeak = 3;
constexpr double PeakWeight = 1.0 / 5000;
constexpr double NearFloorWeight = 1.0 / 250;
constexpr double LeastNearFloorShare = 1.0 / 3;
// A tone that fades is followed down faster (about 30 ms), so that a fast fade does not take it
// below the thresholds. Only readings of the tone's own level count for it: the last ones of a
// mark, while the window slides off it from full down to the off threshold (six tenths of the
// window), are held back and left out when the mark ends.
constexpr double FallWeight = 1.0 / 30;
constexpr double FallHeldBack = 1 - OffFraction;
// And a tone far above its followed level (after its level has sunk in a long pause) is caught
// up with at once (about 20 ms).
constexpr double FarAbove = 2;
constexpr double CatchUpWeight = 1.0 / 20;
// While the tone is off, its level sinks towards the floor (a time constant of about 1.5 s), so
// that a fade deeper than the thresholds lets the tone be found again instead of keeping it
// off for good.
constexpr double SinkWeight = 1.0 / 1500;
// A tone far above the floor sinks faster (about 0.2 s) down to this many times the floor: a fast
// fade of a strong tone is followed, and noise still never crosses the thresholds.
constexpr double DeepAbove = 8;
constexpr double DeepSinkWeight = 1.0 / 200;
// Once the last mark was half as strong as the tone's recent peak or less (a fade under way;
// not a pause, in which the level sinks but the last mark was strong), it sinks faster still
// (about 0.1 s), down to three times the floor: the marks in a fade's trough, far weaker than
// the peak, still cross the thresholds.
constexpr double FadingBelowPeak = 2;
constexpr double FadingAbove = 3;
constexpr double FadingSinkWeight = 1.0 / 100;
constexpr std::size_t HistogramBins = 200;

}  // namespace

ToneFollower::ToneFollower(double sampleRate, double toneHz, std::int64_t firstSample)
    : firstSample_(firstSample),
      nextSample_(firstSample),
      window_(std::size_t(std::lround(WindowSeconds / ReadingSeconds))),
      shortestWindow_(std::size_t(std::lround(ShortestWindowSeconds / ReadingSeconds))),
      step_(std::max<std::size_t>(1, std::size_t(std::lround(ReadingSeconds * sampleRate)))),
      turnByBlock_(std::polar(1.0, -2 * std::numbers::pi * toneHz * double(step_) / sampleRate)),
      ring_(std::size_t(std::lround(LongestWindowSeconds / ReadingSeconds))),
      leaveAt_(ring_.size() - window_),
      warmupReadings_(3000),
      secondsPerSample_(1 / sampleRate),
      toneHz_(toneHz),
      sampleRate_(sampleRate) {
    cosines_.resize(step_);
    sines_.resize(step_);
    for (std::size_t i = 0; i < step_; ++i) {
        const double angle = 2 * std::numbers::pi * toneHz * double(i) / sampleRate;
        cosines_[i] = float(std::cos(angle));
        sines_[i] = float(std::sin(angle));
    }
}

// Can only lengthen the warm-up: asking for 1000 leaves it at 3000. It has no effect once the
// levels are measured.
void ToneFollower::setWarmupMilliseconds(std::int64_t ms) {
    warmupReadings_ = std::max(warmupReadings_, std::size_t(std::max<std::int64_t>(ms, 1)));
}

void ToneFollower::shortenWarmup(std::int64_t ms) { warmupReadings_ = std::size_t(std::max<std::int64_t>(ms, 1)); }

double ToneFollower::decidedUntil() const {
    if (!measured_) return double(firstSample_);
    return changing_ ? changeFrom_ : previous_.sample;
}

// The window's sum is made again from the samples the ring still holds; the noise floor, which
// falls as the window grows (by the square root of its length), is brought along.
void ToneFollower::setWindowSeconds(double seconds) {
    const double blocks = std::round(seconds / secondsPerSample_ / double(step_));
    const std::size_t length = std::clamp(std::size_t(std::max(0.0, blocks)), shortestWindow_, ring_.size());
    if (length == window_) return;
    sum_ = 0;
    for (std::size_t i = 1; i <= length; ++i) sum_ += ring_[(ringAt_ + ring_.size() - i) % ring_.size()];
    floor_ *= std::sqrt(double(window_) / double(length));
    window_ = length;
    leaveAt_ = (ringAt_ + ring_.size() - window_) % ring_.size();
    filled_ = std::min(filled_, window_);
}

void ToneFollower::setBandWidth(double widthHz) {
    if (!(widthHz > 0) || nextSample_ != firstSample_ || sinceReading_ != 0) return;
    // A resonator of unit gain at the tone (the usual band-pass biquad), Q = tone / width.
    const double w = 2 * std::numbers::pi * toneHz_ / sampleRate_;
    if (!(w > 0 && w < std::numbers::pi)) return;
    const double alpha = std::sin(w) / (2 * toneHz_ / widthHz);
    const double a0 = 1 + alpha;
    const Section section{alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0};
    band_.assign(2, section);
}

void ToneFollower::filterBand(std::span<const float> samples) {
    filtered_.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double x = std::isfinite(samples[i]) ? double(samples[i]) : 0.0;
        for (Section& s : band_) {
            const double y = s.b0 * (x - s.x2) - s.a1 * s.y1 - s.a2 * s.y2;
            s.x2 = s.x1;
            s.x1 = x;
            s.y2 = s.y1;
            s.y1 = y;
            x = y;
        }
        filtered_[i] = float(x);
    }
}

// Each sample is mixed down and summed into its reading's block; the window slides a block at a
// time.
void ToneFollower::feed(std::span<const float> samples) {
    if (!band_.empty()) {
        filterBand(samples);
        samples = filtered_;
    }
    while (!samples.empty()) {
        const std::size_t take = std::min(samples.size(), step_ - sinceReading_);
        mixDown(samples.first(take), sinceReading_);
        samples = samples.subspan(take);
        if ((sinceReading_ += take) < step_) continue;
        sinceReading_ = 0;
        // e^(-i w n) = cos(w n) - i sin(w n), n counted from the block's start
        const std::complex<double> block = blockPhase_ * std::complex<double>(blockCosine_, -blockSine_);
        blockCosine_ = blockSine_ = 0;
        blockPhase_ *= turnByBlock_;
        if ((sinceRenormalised_ += step_) >= 4096) {
            blockPhase_ /= std::abs(blockPhase_);
            sinceRenormalised_ = 0;
        }
        if (keeping_) keep(block);
        addBlock(block);
    }
}

// Eight sums side by side, so that no product waits on the one before it.
void ToneFollower::mixDown(std::span<const float> samples, std::size_t at) {
    const float* c = cosines_.data() + at;
    const float* s = sines_.data() + at;
    const std::size_t n = samples.size();
    constexpr std::size_t Width = 8;
    std::array<float, Width> cosine{}, sine{};
    std::size_t i = 0;
    for (; i + Width <= n; i += Width) {
        for (std::size_t k = 0; k < Width; ++k) {
            cosine[k] += samples[i + k] * c[i + k];
            sine[k] += samples[i + k] * s[i + k];
        }
    }
    for (; i < n; ++i) {
        cosine[0] += samples[i] * c[i];
        sine[0] += samples[i] * s[i];
    }
    double sumCosine = 0, sumSine = 0;
    for (std::size_t k = 0; k < Width; ++k) {
        sumCosine += cosine[k];
        sumSine += sine[k];
    }
    if (!std::isfinite(sumCosine) || !std::isfinite(sumSine)) {
        // A sample that is not a number counts as silence.
        sumCosine = sumSine = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (!std::isfinite(samples[j])) continue;
            sumCosine += double(samples[j]) * c[j];
            sumSine += double(samples[j]) * s[j];
        }
    }
    blockCosine_ += sumCosine;
    blockSine_ += sumSine;
}

void ToneFollower::keep(const std::complex<double>& block) {
    if (kept_.size() == keptAtMost_) {
        keeping_ = false;
        std::vector<std::complex<double>>().swap(kept_);
        return;
    }
    kept_.push_back(block);
}

void ToneFollower::addBlock(const std::complex<double>& block) {
    nextSample_ += std::int64_t(step_);
    const std::complex<double> leaving = ring_[leaveAt_];
    ring_[ringAt_] = block;
    sum_ += block - leaving;
    if (++ringAt_ == ring_.size()) ringAt_ = 0;
    if (++leaveAt_ == ring_.size()) leaveAt_ = 0;
    if (filled_ < window_ && ++filled_ < window_) return;
    const double length = double(window_ * step_);
    read({double(nextSample_) - length / 2, 2 * std::sqrt(std::norm(sum_)) / length});
}

void ToneFollower::keepForReadingAgain(double seconds) {
    keeping_ = kept_.empty() && nextSample_ == firstSample_;
    keptAtMost_ = std::size_t(std::max(0.0, seconds / secondsPerSample_ / double(step_)));
}

bool ToneFollower::readAgain(double windowSeconds, bool keepOn) {
    if (!keeping_) return false;
    std::vector<std::complex<double>> kept;
    if (keepOn) {
        kept = kept_;
    } else {
        kept.swap(kept_);
        keeping_ = false;
    }
    std::fill(ring_.begin(), ring_.end(), std::complex<double>(0, 0));
    ringAt_ = 0;
    sum_ = 0;
    filled_ = 0;
    window_ = shortestWindow_;
    setWindowSeconds(windowSeconds);
    leaveAt_ = (ring_.size() - window_) % ring_.size();
    nextSample_ = firstSample_;
    measured_ = false;
    warmup_.clear();
    floor_ = quiet_ = level_ = peak_ = lastMarkLevel_ = 0;
    nearFloorShare_ = 1;
    on_ = changing_ = false;
    below_.clear();
    edges_.clear();
    for (const std::complex<double>& block : kept) addBlock(block);
    // After the end of the stream, a warm-up cut short by it is measured on what there is again.
    if (finished_) finish();
    return true;
}

void ToneFollower::read(const Reading& reading) {
    if (measured_) {
        follow(reading);
        return;
    }
    warmup_.push_back(reading);
    if (warmup_.size() >= warmupReadings_) measureLevels();
}

void ToneFollower::finish() {
    finished_ = true;
    if (!measured_) measureLevels();
    if (changing_) {
        // A change that was still being held when the stream ended counts.
        change();
    }
}

// Otsu's split of the envelope's histogram in decibels; each level is the median of its side.
void ToneFollower::measureLevels() {
    measured_ = true;
    std::vector<Reading> readings;
    readings.swap(warmup_);
    if (readings.empty()) return;
    std::vector<double> decibels(readings.size());
    for (std::size_t i = 0; i < readings.size(); ++i) decibels[i] = 20 * std::log10(readings[i].amplitude + 1e-12);
    const auto [lowest, highest] = std::minmax_element(decibels.begin(), decibels.end());
    const double low = *lowest, span = std::max(*highest - low, 1e-9);
    std::vector<double> histogram(HistogramBins, 0.0);
    for (const double d : decibels) {
        histogram[std::min(HistogramBins - 1, std::size_t((d - low) / span * HistogramBins))] += 1;
    }
    double total = 0, weighted = 0;
    for (std::size_t i = 0; i < HistogramBins; ++i) {
        total += histogram[i];
        weighted += double(i) * histogram[i];
    }
    double below = 0, belowWeighted = 0, best = -1;
    std::size_t split = HistogramBins / 2;
    for (std::size_t i = 0; i + 1 < HistogramBins; ++i) {
        below += histogram[i];
        belowWeighted += double(i) * histogram[i];
        const double above = total - below;
        if (below == 0 || above == 0) continue;
        const double difference = belowWeighted / below - (weighted - belowWeighted) / above;
        const double between = below * above * difference * difference;
        if (between > best) {
            best = between;
            split = i + 1;
        }
    }
    const double splitDecibels = low + span * double(split) / HistogramBins;
    std::vector<double> quiet, loud;
    for (const Reading& r : readings) {
        (20 * std::log10(r.amplitude + 1e-12) < splitDecibels ? quiet : loud).push_back(r.amplitude);
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    floor_ = quiet.empty() ? 0 : median(quiet);
    std::vector<double> amplitudes(readings.size());
    for (std::size_t i = 0; i < readings.size(); ++i) amplitudes[i] = readings[i].amplitude;
    std::nth_element(amplitudes.begin(), amplitudes.begin() + std::ptrdiff_t(amplitudes.size() / 10), amplitudes.end());
    quiet_ = amplitudes[amplitudes.size() / 10];
    level_ = loud.empty() ? floor_ : median(loud);
    previous_ = readings.front();
    for (const Reading& r : readings) follow(r);
}

void ToneFollower::follow(const Reading& reading) {
    const double top = std::max(level_, floor_ * LeastContrast);
    const double onAt = floor_ + OnFraction * (top - floor_);
    const double offAt = floor_ + OffFraction * (top - floor_);
    const double a = reading.amplitude;
    const double threshold = on_ ? offAt : onAt;
    const bool crossing = on_ ? a < offAt : a > onAt;
    // Still on the way to the new state: above the off threshold for an on-going change, below
    // the on threshold for an off-going one.
    const bool holding = on_ ? a < onAt : a > offAt;
    if (changing_) {
        if (!holding) {
            changing_ = false;
        } else if (++changeHeld_ >= HoldReadings) {
            change();
        }
    } else if (crossing) {
        const double rise = a - previous_.amplitude;
        const double part = rise != 0 ? std::clamp((threshold - previous_.amplitude) / rise, 0.0, 1.0) : 1.0;
        changeFrom_ = previous_.sample + part * (reading.sample - previous_.sample);
        changeHeld_ = 1;
        changing_ = true;
        if (changeHeld_ >= HoldReadings) {
            change();
        }
    }
    if (on_) {
        markSum_ += a;
        ++markReadings_;
    }
    peak_ = std::max(level_, peak_ - PeakWeight * peak_);
    if (!changing_) {
        if (on_) {
            followLevel(a);
        } else {
            // A reading far above the floor is most likely the tone itself, faded below the
            // thresholds (or a mark's edge): it moves the floor more slowly, so that a deep fade
            // does not lift the floor up to the faded tone and hide it.
            const bool farAbove = a >= FarAboveFloor * floor_;
            nearFloorShare_ += NearFloorWeight * ((farAbove ? 0.0 : 1.0) - nearFloorShare_);
            const bool slowly = farAbove && FadedBelowPeak * level_ < peak_ && nearFloorShare_ >= LeastNearFloorShare;
            floor_ += (slowly ? LevelWeight * AboveFloorPart : LevelWeight) * (a - floor_);
            const bool fading = FadingBelowPeak * lastMarkLevel_ < peak_;
            const double deep = (fading ? FadingAbove : DeepAbove) * floor_;
            level_ += level_ > deep ? (fading ? FadingSinkWeight : DeepSinkWeight) * (deep - level_)
                                    : SinkWeight * (floor_ - level_);
        }
    }
    previous_ = reading;
}

// Readings above the level count at once; those below it only once the tone has stayed on for
// the part of a window it takes to slide off a mark, so that a mark's fall through the window
// does not pull its level down and the next mark's thresholds with it.
void ToneFollower::followLevel(double amplitude) {
    if (amplitude < level_) {
        below_.push_back(amplitude);
    } else {
        level_ += (amplitude > FarAbove * level_ ? CatchUpWeight : LevelWeight) * (amplitude - level_);
    }
    const auto heldBack = std::size_t(FallHeldBack * double(window_));
    while (below_.size() > heldBack) {
        if (below_.front() < level_) level_ += FallWeight * (below_.front() - level_);
        below_.pop_front();
    }
}

// The change under way has held: an on edge starts counting the mark's strength, an off edge
// carries it.
void ToneFollower::change() {
    on_ = !on_;
    changing_ = false;
    below_.clear();
    if (on_) {
        edges_.push_back({changeFrom_, true, 0});
        markSum_ = 0;
        markReadings_ = 0;
        return;
    }
    const double mean = markReadings_ > 0 ? markSum_ / double(markReadings_) : 0;
    lastMarkLevel_ = mean;
    edges_.push_back({changeFrom_, false, floor_ > 0 ? mean / floor_ : std::numeric_limits<double>::infinity()});
}

std::vector<ToneEdge> ToneFollower::takeEdges() {
    std::vector<ToneEdge> taken;
    taken.swap(edges_);
    return taken;
}

}  // namespace recording
