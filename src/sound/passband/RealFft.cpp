#include "sound/passband/RealFft.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>

namespace passband {
namespace {

std::mutex& planning() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

struct RealFft::Plan {
    double* in = nullptr;
    fftw_complex* out = nullptr;
    fftw_plan plan = nullptr;
};

RealFft::RealFft(std::size_t length) : length_(std::max<std::size_t>(length, 2)), plan_(std::make_unique<Plan>()) {
    const std::lock_guard lock(planning());
    plan_->in = fftw_alloc_real(length_);
    plan_->out = fftw_alloc_complex(length_ / 2 + 1);
    std::fill(plan_->in, plan_->in + length_, 0.0);
    plan_->plan = fftw_plan_dft_r2c_1d(int(length_), plan_->in, plan_->out, FFTW_ESTIMATE);
}

RealFft::~RealFft() {
    const std::lock_guard lock(planning());
    fftw_destroy_plan(plan_->plan);
    fftw_free(plan_->out);
    fftw_free(plan_->in);
}

std::span<double> RealFft::input() { return {plan_->in, length_}; }

std::span<const std::complex<double>> RealFft::transform() {
    fftw_execute(plan_->plan);
    // fftw_complex is laid out as std::complex<double> is (two doubles, real first).
    return {reinterpret_cast<const std::complex<double>*>(plan_->out), length_ / 2 + 1};
}

}  // namespace passband
