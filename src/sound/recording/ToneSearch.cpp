#include "sound/recording/ToneSearch.h"

#include "sound/passband/RealFft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace recording {
namespace {

// How many seconds the search looks at together, how many it needs, and how far above the
// median band the strongest one must stand (power ratio): a tone keyed on a third of the time
// at an in-band signal-to-noise ratio of 10 dB gives more than 4, white noise summed over two
// seconds rarely more than 1.6.
constexpr std::size_t SecondsLookedAt = 4;
constexpr std::size_t SecondsNeeded = 2;
constexpr double ClearPeakRatio = 4;

}  // namespace

ToneSearch::ToneSearch(double sampleRate) : rate_(sampleRate) {
    frameLength_ = 64;
    while (double(frameLength_) < 0.1 * rate_ && frameLength_ < (std::size_t(1) << 16)) frameLength_ <<= 1;
    setBand(LowestHz, HighestHz);
    framesPerSecond_ = std::max<std::size_t>(1, std::size_t(std::lround(rate_ / double(frameLength_))));
    window_.resize(frameLength_);
    for (std::size_t i = 0; i < frameLength_; ++i) {
        window_[i] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(frameLength_)));
    }
    frame_.reserve(frameLength_);
    fft_ = std::make_unique<passband::RealFft>(frameLength_);
}

void ToneSearch::setBand(double lowHz, double highHz) {
    const double binHz = rate_ / double(frameLength_);
    const double lowest = std::max(LowestHz, lowHz);
    const double highest = std::min({HighestHz, highHz, 0.45 * rate_});
    firstBin_ = std::size_t(std::ceil(lowest / binHz));
    lastBin_ = highest > lowest ? std::max(firstBin_, std::size_t(std::floor(highest / binHz)) + 1) : firstBin_;
    // What was summed over the old band starts again.
    second_.assign(lastBin_ - firstBin_, 0.0);
    framesThisSecond_ = 0;
    seconds_.clear();
}

ToneSearch::~ToneSearch() = default;
ToneSearch::ToneSearch(ToneSearch&&) noexcept = default;
ToneSearch& ToneSearch::operator=(ToneSearch&&) noexcept = default;

void ToneSearch::feed(std::span<const float> samples) {
    if (tone_ || !canSearch()) return;
    while (!samples.empty() && !tone_) {
        // A frame may be filled from several calls, so the caller's block sizes do not matter.
        // Frames do not overlap.
        const std::size_t take = std::min(samples.size(), frameLength_ - frame_.size());
        frame_.insert(frame_.end(), samples.begin(), samples.begin() + std::ptrdiff_t(take));
        samples = samples.subspan(take);
        if (frame_.size() == frameLength_) analyseFrame();
    }
}

void ToneSearch::analyseFrame() {
    const std::span<double> input = fft_->input();
    for (std::size_t i = 0; i < frameLength_; ++i) {
        // A sample that is not a number counts as silence.
        input[i] = std::isfinite(frame_[i]) ? double(frame_[i] * window_[i]) : 0.0;
    }
    frame_.clear();
    const std::span<const std::complex<double>> spectrum = fft_->transform();
    for (std::size_t bin = firstBin_; bin < lastBin_; ++bin) second_[bin - firstBin_] += std::norm(spectrum[bin]);
    if (++framesThisSecond_ == framesPerSecond_) endSecond();
    else if (everyFrame_) lookSoon();
}

void ToneSearch::lookSoon() {
    if (seconds_.size() * framesPerSecond_ + framesThisSecond_ < framesPerSecond_) return;
    std::vector<double> power = second_;
    for (const std::vector<double>& s : seconds_) {
        for (std::size_t i = 0; i < power.size(); ++i) power[i] += s[i];
    }
    tone_ = clearPeak(power);
}

void ToneSearch::endSecond() {
    seconds_.push_back(second_);
    std::fill(second_.begin(), second_.end(), 0.0);
    framesThisSecond_ = 0;
    if (seconds_.size() > SecondsLookedAt) seconds_.pop_front();
    if (seconds_.size() < (everyFrame_ ? 1 : SecondsNeeded)) return;
    std::vector<double> power(second_.size(), 0.0);
    for (const std::vector<double>& s : seconds_) {
        for (std::size_t i = 0; i < power.size(); ++i) power[i] += s[i];
    }
    tone_ = clearPeak(power);
}

std::optional<double> ToneSearch::finish() {
    if (tone_ || !canSearch()) return tone_;
    // Without one whole frame analysed there is nothing to judge.
    if (framesThisSecond_ == 0 && seconds_.empty()) return std::nullopt;
    // Starts from the unfinished second and adds the full ones. The two-second minimum of
    // endSecond() does not apply here; samples of an incomplete frame are left out.
    std::vector<double> power = second_;
    for (const std::vector<double>& s : seconds_) {
        for (std::size_t i = 0; i < power.size(); ++i) power[i] += s[i];
    }
    tone_ = clearPeak(power);
    return tone_;
}

// The strongest band, placed between FFT bins by the parabola through it and its neighbours,
// when it stands clear of the median band.
std::optional<double> ToneSearch::clearPeak(const std::vector<double>& power) const {
    if (power.size() < 3) return std::nullopt;
    const auto peak = std::max_element(power.begin(), power.end());
    std::vector<double> sorted = power;
    // nth_element reorders its input, so it works on a copy; the peak's position in power must
    // stay valid.
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    // Silence has a peak and a median of 0 and would pass the ratio test alone. The negated form
    // refuses a NaN peak as well.
    if (!(*peak > 0) || *peak < ClearPeakRatio * median) return std::nullopt;
    const std::size_t at = std::size_t(peak - power.begin());
    double offset = 0;
    // A peak at either end of the band lacks a neighbour and stays at its bin's centre.
    if (at > 0 && at + 1 < power.size()) {
        const double left = std::log(power[at - 1] + 1e-300);
        const double middle = std::log(power[at] + 1e-300);
        const double right = std::log(power[at + 1] + 1e-300);
        const double curve = left - 2 * middle + right;
        // A negative curve means a real maximum. Logarithms of 1, 3 and 2 give a curve of -3 and
        // an offset of 1/6 towards the stronger right side; at bin 100 of 7.8125 Hz that is about
        // 782.6 Hz.
        if (curve < 0) offset = std::clamp(0.5 * (left - right) / curve, -0.5, 0.5);
    }
    return (double(firstBin_ + at) + offset) * rate_ / double(frameLength_);
}

}  // namespace recording
