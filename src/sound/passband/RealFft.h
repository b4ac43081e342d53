#pragma once

#include <complex>
#include <cstddef>
#include <memory>
#include <span>

namespace passband {

// The discrete Fourier transform of a frame of real samples, through FFTW: fill input(), call
// transform(), read the bins 0 .. length / 2. Plans are made once per object (their making is
// serialised, as FFTW needs; transforms of different objects may run on different threads).
class RealFft {
public:
    explicit RealFft(std::size_t length);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    std::size_t length() const { return length_; }
    std::span<double> input();
    std::span<const std::complex<double>> transform();

private:
    struct Plan;
    std::size_t length_;
    std::unique_ptr<Plan> plan_;
};

}  // namespace passband
