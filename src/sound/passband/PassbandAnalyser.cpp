#include "sound/passband/PassbandAnalyser.h"

#include "sound/passband/RealFft.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace passband {
namespace {

constexpr double FrameSeconds = 0.040;
// The rows the levels are measured over, how often they are measured again, and how many rows
// they need first.
constexpr std::size_t HistoryRows = 75;
constexpr std::size_t MeasureEvery = 5;
constexpr std::size_t LeastRows = 25;
// A keyed tone's loud level lies this far above its quiet level and above the noise (dB). Noise
// alone lies about 9 dB apart (the spread of a band's power over time), a tone that can be read
// far more: a band of one row lets through a few thousandths of a sound card's noise.
constexpr float KeyedContrast = 15;
constexpr float StandsOut = 15;
constexpr double Silence = 1e-12;  // -120 dB
// A tone of its own rises this far above the dip between it and a louder tone nearby (dB, as
// far as a keyed tone stands out of the noise), and how far the dips are looked for.
constexpr float OwnTone = 15;
// Nor is a band this far below the strongest keyed tone a tone: the splatter of a tone's keying
// in a quiet passband lies 60 dB and more below it, stations heard together lie far closer.
constexpr float BelowStrongest = 50;
constexpr double NearbyHz = 300;
// A weaker tone keyed on and off with a stronger one in this many of the rows is the stronger
// one's splatter (its keying's sidebands, which stand out of a quiet passband), not a station
// of its own: two stations are rarely on and off together much more than half of the time.
constexpr double SameKeying = 0.9;

float nthOf(std::vector<float>& values, double part) {
    const auto at = std::size_t(part * double(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
    return values[at];
}

}  // namespace

PassbandAnalyser::PassbandAnalyser(double sampleRate)
    : rate_(std::isfinite(sampleRate) && sampleRate > 0 ? sampleRate : 1) {
    frameLength_ = 64;
    while (double(frameLength_) < FrameSeconds * rate_ && frameLength_ < (std::size_t(1) << 16)) frameLength_ <<= 1;
    hop_ = std::max<std::size_t>(1, std::size_t(std::lround(rate_ / RowsPerSecond)));
    binHz_ = rate_ / double(frameLength_);
    const double highest = std::min(HighestHz, 0.49 * rate_);
    firstBin_ = std::size_t(std::ceil(LowestHz / binHz_));
    lastBin_ = std::max(firstBin_, highest > LowestHz ? std::size_t(std::floor(highest / binHz_)) + 1 : firstBin_);
    window_.resize(frameLength_);
    double sum = 0;
    for (std::size_t i = 0; i < frameLength_; ++i) {
        window_[i] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(frameLength_)));
        sum += window_[i];
    }
    // A sine of amplitude 1 gives half the window's sum in its band.
    fullScale_ = sum * sum / 4;
    frame_.assign(frameLength_, 0.0f);
    fft_ = std::make_unique<RealFft>(frameLength_);
}

PassbandAnalyser::~PassbandAnalyser() = default;

void PassbandAnalyser::feed(std::span<const float> samples) {
    if (bands() == 0) return;
    while (!samples.empty()) {
        const std::size_t take = std::min(samples.size(), hop_ - sinceRow_);
        // The frame slides on by what came; its newest samples are at its end.
        if (take >= frameLength_) {
            std::copy(samples.begin() + std::ptrdiff_t(take - frameLength_), samples.begin() + std::ptrdiff_t(take),
                      frame_.begin());
        } else {
            std::copy(frame_.begin() + std::ptrdiff_t(take), frame_.end(), frame_.begin());
            std::copy(samples.begin(), samples.begin() + std::ptrdiff_t(take), frame_.end() - std::ptrdiff_t(take));
        }
        samples = samples.subspan(take);
        seen_ = std::min(seen_ + take, frameLength_);
        if ((sinceRow_ += take) == hop_) {
            sinceRow_ = 0;
            // The first row once a whole frame has come.
            if (seen_ == frameLength_) analyseFrame();
        }
    }
}

void PassbandAnalyser::analyseFrame() {
    const std::span<double> input = fft_->input();
    for (std::size_t i = 0; i < frameLength_; ++i) {
        // A sample that is not a number counts as silence.
        input[i] = std::isfinite(frame_[i]) ? double(frame_[i] * window_[i]) : 0.0;
    }
    const auto spectrum = fft_->transform();
    SpectrumRow row{firstHz(), binHz_, std::vector<float>(bands())};
    for (std::size_t bin = firstBin_; bin < lastBin_; ++bin) {
        row.decibels[bin - firstBin_] = float(10 * std::log10(std::norm(spectrum[bin]) / fullScale_ + Silence));
    }
    history_.push_back(row.decibels);
    if (history_.size() > HistoryRows) history_.pop_front();
    rows_.push_back(std::move(row));
    if (++sinceMeasured_ >= MeasureEvery && history_.size() >= LeastRows) {
        sinceMeasured_ = 0;
        measureLevels();
    }
}

void PassbandAnalyser::measureLevels() {
    const std::size_t n = bands();
    loud_.resize(n);
    quiet_.resize(n);
    std::vector<float> band(history_.size());
    for (std::size_t b = 0; b < n; ++b) {
        for (std::size_t r = 0; r < history_.size(); ++r) band[r] = history_[r][b];
        loud_[b] = nthOf(band, 0.8);
        quiet_[b] = nthOf(band, 0.2);
    }
    std::vector<float> quiet = quiet_;
    noise_ = nthOf(quiet, 0.5);
    measured_ = true;
}

std::vector<SpectrumRow> PassbandAnalyser::takeRows() {
    std::vector<SpectrumRow> taken;
    taken.swap(rows_);
    return taken;
}

bool PassbandAnalyser::keyed(std::size_t band) const {
    return loud_[band] - quiet_[band] >= KeyedContrast && loud_[band] - noise_ >= StandsOut;
}

// Between the bands, by the parabola through the loud levels (in decibels) around it.
double PassbandAnalyser::placed(std::size_t at) const {
    double offset = 0;
    if (at > 0 && at + 1 < loud_.size()) {
        const double left = loud_[at - 1], middle = loud_[at], right = loud_[at + 1];
        const double curve = left - 2 * middle + right;
        if (curve < 0) offset = std::clamp(0.5 * (left - right) / curve, -0.5, 0.5);
    }
    return firstHz() + (double(at) + offset) * binHz_;
}

// How far the band rises above the higher of the two dips towards a louder band on either side
// (a side without a louder band nearby dips to its lowest level there).
float PassbandAnalyser::prominence(std::size_t band) const {
    const auto reach = std::max<std::size_t>(1, std::size_t(NearbyHz / binHz_));
    float highestDip = -std::numeric_limits<float>::infinity();
    for (const int direction : {-1, 1}) {
        float dip = loud_[band];
        for (std::size_t step = 1; step <= reach; ++step) {
            const auto at = std::ptrdiff_t(band) + direction * std::ptrdiff_t(step);
            if (at < 0 || at >= std::ptrdiff_t(loud_.size())) break;
            const float level = loud_[std::size_t(at)];
            if (level > loud_[band]) break;
            dip = std::min(dip, level);
        }
        highestDip = std::max(highestDip, dip);
    }
    return loud_[band] - highestDip;
}

bool PassbandAnalyser::keyedTogether(std::size_t a, std::size_t b) const {
    const float middleA = (loud_[a] + quiet_[a]) / 2, middleB = (loud_[b] + quiet_[b]) / 2;
    std::size_t same = 0;
    for (const std::vector<float>& row : history_) {
        if ((row[a] > middleA) == (row[b] > middleB)) ++same;
    }
    return double(same) >= SameKeying * double(history_.size());
}

std::optional<double> PassbandAnalyser::strongestKeyedTone() const {
    if (!measured_) return std::nullopt;
    std::optional<std::size_t> best;
    for (std::size_t b = 0; b < loud_.size(); ++b) {
        if (!keyed(b)) continue;
        if (!best || loud_[b] > loud_[*best]) best = b;
    }
    if (!best) return std::nullopt;
    return placed(*best);
}

std::vector<double> PassbandAnalyser::keyedTones(std::size_t most) const {
    if (!measured_) return {};
    std::vector<std::size_t> peaks;
    for (std::size_t b = 0; b < loud_.size(); ++b) {
        const bool highest = (b == 0 || loud_[b] > loud_[b - 1]) && (b + 1 == loud_.size() || loud_[b] >= loud_[b + 1]);
        if (highest && keyed(b) && prominence(b) >= OwnTone) peaks.push_back(b);
    }
    std::sort(peaks.begin(), peaks.end(), [this](std::size_t a, std::size_t b) { return loud_[a] > loud_[b]; });
    if (!peaks.empty()) {
        const float weakest = loud_[peaks.front()] - BelowStrongest;
        peaks.erase(std::find_if(peaks.begin(), peaks.end(), [&](std::size_t b) { return loud_[b] < weakest; }), peaks.end());
    }
    std::vector<double> tones;
    std::vector<std::size_t> taken;
    for (const std::size_t b : peaks) {
        if (tones.size() == most) break;
        if (std::any_of(taken.begin(), taken.end(), [&](std::size_t t) { return (b > t ? b - t : t - b) < 2 || keyedTogether(b, t); })) {
            continue;
        }
        taken.push_back(b);
        tones.push_back(placed(b));
    }
    return tones;
}

std::optional<double> PassbandAnalyser::signalToNoise(double hz) const {
    if (!measured_ || loud_.empty()) return std::nullopt;
    const double band = (hz - firstHz()) / binHz_;
    if (!(band > -1 && band < double(loud_.size()))) return std::nullopt;
    // The tone may lie between two bands: the louder of the nearest two.
    const auto below = std::size_t(std::clamp(std::floor(band), 0.0, double(loud_.size() - 1)));
    const std::size_t above = std::min(below + 1, loud_.size() - 1);
    return double(std::max(loud_[below], loud_[above]) - noise_);
}

}  // namespace passband
