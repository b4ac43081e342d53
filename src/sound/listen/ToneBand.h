#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace listen {

// One signal's part of the passband, moved to a pitch of its own: the samples are mixed down by
// the signal's pitch, low-passed (a band-pass `widthHz` wide around the tone: two Butterworth
// sections, 24 dB an octave), kept one in every few (about 8,000 a second are left), and mixed up
// again to OutputHz. So a tone anywhere between 200 and 2,000 Hz reaches its decoder at one
// pitch, in a band of its own, at a rate that costs little to read.
class ToneBand {
public:
    static constexpr double OutputHz = 800;

    ToneBand(double sampleRate, double toneHz, double widthHz);

    double outputRate() const { return outputRate_; }
    double toneHz() const { return toneHz_; }
    // Appends the band's samples for `samples` to `out` (one for every decimation() of them).
    void feed(std::span<const float> samples, std::vector<float>& out);
    std::size_t decimation() const { return decimation_; }

private:
    struct Section {
        double b0, b1, b2, a1, a2;
        std::complex<double> x1{}, x2{}, y1{}, y2{};
        std::complex<double> run(std::complex<double> x);
    };

    double toneHz_;
    std::size_t decimation_;
    double outputRate_;
    std::complex<double> down_{1, 0};
    std::complex<double> downStep_;
    std::complex<double> up_{1, 0};
    std::complex<double> upStep_;
    std::size_t phase_ = 0;       // samples since the last one kept
    std::size_t sinceNormalised_ = 0;
    std::vector<Section> sections_;
};

}  // namespace listen
