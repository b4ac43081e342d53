#include "sound/recording/KeyedTone.h"

#include "sound/ToneGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace recording_test {

// The rise lasts at least one sample because envelope divides by it. Amplitude 0.5 at 10 dB gives
// a noise variance of 0.125 / 10 = 0.0125, so a sigma of about 0.112.
KeyedTone::KeyedTone(const std::vector<keying_test::TimedStretch>& keyed, const Sound& sound)
    : sound_(sound),
      rise_(std::max(sound.riseSeconds * sound.rate, 1.0)),
      noiseSigma_(std::isfinite(sound.snrDb)
                      ? std::sqrt(sound.amplitude * sound.amplitude / 2 / std::pow(10.0, sound.snrDb / 10))
                      : 0.0),
      random_(sound.seed) {
    double t = sound.leadSeconds * sound.rate;
    for (const keying_test::TimedStretch& s : keyed) {
        // Stretches count microseconds: 60 ms at 8000 Hz becomes 480 samples.
        const double length = double(s.length.count()) * sound.rate / 1e6;
        if (s.mark) marks_.push_back({t, t + length});
        t += length;
    }
    length_ = std::int64_t(std::ceil(t + rise_ + sound.tailSeconds * sound.rate));
}

// Times must not decrease from call to call, since markAt_ only moves forward.
double KeyedTone::envelope(double t) {
    while (markAt_ < marks_.size() && t >= marks_[markAt_].to + rise_) ++markAt_;
    if (markAt_ == marks_.size()) return 0;
    const Mark& m = marks_[markAt_];
    if (t < m.from) return 0;
    if (t < m.from + rise_) return 0.5 - 0.5 * std::cos(std::numbers::pi * (t - m.from) / rise_);
    if (t < m.to) return 1;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * (t - m.to) / rise_);
}

std::size_t KeyedTone::read(std::span<float> out) {
    std::size_t n = 0;
    const double turn = 2 * std::numbers::pi * sound_.hz / sound_.rate;
    for (; n < out.size() && next_ < length_; ++n, ++next_) {
        const double t = double(next_);
        const double e = envelope(t);
        double x = e > 0 ? sound_.amplitude * e * std::sin(turn * t) : 0.0;
        if (noiseSigma_ > 0) x += noiseSigma_ * noise_(random_);
        out[n] = float(x);
    }
    return n;
}

std::vector<float> KeyedTone::all() {
    // After an earlier read this holds just the samples that are left.
    std::vector<float> samples(std::size_t(length_ - next_));
    samples.resize(read(samples));
    return samples;
}

std::vector<float> steadyTone(double seconds, const KeyedTone::Sound& sound) {
    KeyedTone::Sound held = sound;
    held.leadSeconds = held.tailSeconds = 0;
    return KeyedTone({{true, keyer::KeyTime(std::llround(seconds * 1e6))}}, held).all();
}

std::vector<float> whiteNoise(double seconds, double rate, double rms, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, rms);
    std::vector<float> samples(std::size_t(seconds * rate));
    for (float& x : samples) x = float(noise(random));
    return samples;
}

}  // namespace recording_test

namespace recording_test {

std::vector<float> generatedSound(const QString& morse, const sound::ToneSettings& settings, double leadSeconds) {
    sound::MorseSound generated(morse, settings);
    const auto lead = std::size_t(std::lround(leadSeconds * settings.sampleRate));
    std::vector<float> samples(lead + std::size_t(generated.totalSamples()), 0.0f);
    samples.resize(lead + std::size_t(generated.read(samples.data() + lead, qsizetype(samples.size() - lead))));
    return samples;
}

void mixInto(std::vector<float>& mixed, const std::vector<float>& sound, std::size_t tailSamples) {
    mixed.resize(std::max(mixed.size(), sound.size() + tailSamples), 0.0f);
    for (std::size_t i = 0; i < sound.size(); ++i) mixed[i] += sound[i];
}

void fade(std::vector<float>& samples, double rate, double depthDb, double hz) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double db = -depthDb * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * hz * double(i) / rate));
        samples[i] = float(samples[i] * std::pow(10.0, db / 20));
    }
}

void addNoise(std::vector<float>& samples, double rate, double toneAmplitude, double snrDb, double bandHz,
              std::uint32_t seed) {
    const double inBand = toneAmplitude * toneAmplitude / 2 / std::pow(10.0, snrDb / 10);
    const std::vector<float> noise =
        whiteNoise(double(samples.size()) / rate + 1, rate, std::sqrt(inBand * (rate / 2) / bandHz), seed);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += noise[i];
}

}  // namespace recording_test
