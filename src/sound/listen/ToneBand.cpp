#include "sound/listen/ToneBand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace listen {
namespace {

// The rate the band is brought down to, at least.
constexpr double BandRate = 8000;
// The oscillators are brought back to unit length this often (rounding lets them drift).
constexpr std::size_t NormaliseEvery = 1024;

}  // namespace

std::complex<double> ToneBand::Section::run(std::complex<double> x) {
    const std::complex<double> y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

ToneBand::ToneBand(double sampleRate, double toneHz, double widthHz)
    : toneHz_(toneHz),
      decimation_(std::max<std::size_t>(1, std::size_t(sampleRate / BandRate))),
      outputRate_(sampleRate / double(decimation_)) {
    const double twoPi = 2 * std::numbers::pi;
    downStep_ = std::polar(1.0, -twoPi * toneHz / sampleRate);
    upStep_ = std::polar(1.0, twoPi * OutputHz / outputRate_);
    // A low-pass at half the width on either side of the tone (mixed down, it lies at 0 Hz).
    const double w = twoPi * std::min(widthHz / 2, 0.45 * outputRate_) / sampleRate;
    for (const double q : {0.54119610, 1.30656296}) {
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        sections_.push_back({(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0});
    }
}

void ToneBand::feed(std::span<const float> samples, std::vector<float>& out) {
    for (const float sample : samples) {
        const double x = std::isfinite(sample) ? double(sample) : 0.0;
        std::complex<double> y = x * down_;
        down_ *= downStep_;
        for (Section& section : sections_) y = section.run(y);
        if (++phase_ == decimation_) {
            phase_ = 0;
            // Twice the real part: the tone at its own amplitude again.
            out.push_back(float(2 * (y * up_).real()));
            up_ *= upStep_;
        }
        if (++sinceNormalised_ == NormaliseEvery) {
            sinceNormalised_ = 0;
            down_ /= std::abs(down_);
            up_ /= std::abs(up_);
        }
    }
}

}  // namespace listen
