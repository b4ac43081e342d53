#pragma once

#include "keyer/HandKeying.h"
#include "sound/MorseTiming.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <vector>

namespace recording_test {

// A keyed sine tone as a recording holds it, made on the fly: each mark rises and falls along a
// raised cosine (starting at the mark's start and at its end, so that its half-way points are
// the mark's length apart), with white Gaussian noise added. The signal-to-noise ratio is the
// tone's power (amplitude² / 2) over the noise's power in the whole band up to half the sample
// rate.
class KeyedTone {
public:
    struct Sound {
        double rate = 8000;
        double hz = 700;
        double amplitude = 0.5;
        double riseSeconds = 0.005;
        double snrDb = std::numeric_limits<double>::infinity();  // no noise
        std::uint32_t seed = 1;
        double leadSeconds = 0.5;  // before the first mark
        double tailSeconds = 0.5;  // after the last
    };

    KeyedTone(const std::vector<keying_test::TimedStretch>& keyed, const Sound& sound);

    // Fills the front of `out`; returns how many samples it wrote (0 at the end).
    std::size_t read(std::span<float> out);
    std::int64_t length() const { return length_; }
    // The whole recording at once.
    std::vector<float> all();

private:
    struct Mark {
        double from, to;  // in samples
    };

    double envelope(double t);

    Sound sound_;
    std::vector<Mark> marks_;
    std::size_t markAt_ = 0;
    std::int64_t length_ = 0;
    std::int64_t next_ = 0;
    double rise_;
    double noiseSigma_;
    std::mt19937 random_;
    std::normal_distribution<double> noise_{0.0, 1.0};
};

// The tone held steady for `seconds`, with its noise.
std::vector<float> steadyTone(double seconds, const KeyedTone::Sound& sound);
// White Gaussian noise alone, of the given root mean square.
std::vector<float> whiteNoise(double seconds, double rate, double rms, std::uint32_t seed = 1);

// The sound of spaced Morse notation as the program's tone generator makes it, with `leadSeconds`
// of silence before it.
std::vector<float> generatedSound(const QString& morse, const sound::ToneSettings& settings, double leadSeconds = 0.5);
// Adds `sound` to `mixed` from its start; `mixed` grows to hold it and `tailSamples` after it.
void mixInto(std::vector<float>& mixed, const std::vector<float>& sound, std::size_t tailSamples);
// Fading: the gain goes from 0 dB down to -depthDb and back `hz` times a second (a cosine in
// decibels), starting at full strength.
void fade(std::vector<float>& samples, double rate, double depthDb, double hz);
// Adds white Gaussian noise at a signal-to-noise ratio of a tone of `toneAmplitude` (power
// amplitude² / 2) over the noise's power within `bandHz` (the whole band is rate / 2).
void addNoise(std::vector<float>& samples, double rate, double toneAmplitude, double snrDb, double bandHz,
              std::uint32_t seed);

}  // namespace recording_test
