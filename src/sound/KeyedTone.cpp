/*
 * Generates a sine tone whose loudness moves along a precomputed envelope, one step per sample, up
 * or down with the key. Level and phase persist between read() calls, so blocks join without a
 * jump. The source never ends: read() always fills the whole request, with zeros while silent.
 */
#include "sound/KeyedTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

KeyedTone::KeyedTone(const ToneSettings& settings) {
    const ToneSettings s = settings.clamped();
    sampleRate_ = s.sampleRate;
    volume_ = s.volume;
    phaseStep_ = 2 * std::numbers::pi * s.pitch / s.sampleRate;
    // At least one step, so the division below is never by zero. A rise of 5 ms at 48000 Hz gives
    // 240 steps and 241 entries.
    const std::size_t rise = std::size_t(std::max<long long>(1, std::llround(s.riseMs * s.sampleRate / 1000)));
    envelope_.resize(rise + 1);
    for (std::size_t k = 0; k <= rise; ++k) {
        envelope_[k] = float(0.5 - 0.5 * std::cos(std::numbers::pi * double(k) / double(rise)));
    }
}

qsizetype KeyedTone::read(float* out, qsizetype frames) {
    // Read once per block, so a key change during the loop takes effect in the next read().
    const bool down = isKeyDown();
    const std::size_t top = envelope_.size() - 1;
    for (qsizetype i = 0; i < frames; ++i) {
        if (down && level_ < top) {
            ++level_;
        } else if (!down && level_ > 0) {
            --level_;
        }
        if (level_ == 0) {
            // Silent: the next press starts the tone at its first phase again.
            phase_ = 0;
            out[i] = 0;
            continue;
        }
        out[i] = float(volume_ * envelope_[level_] * std::sin(phase_));
        phase_ += phaseStep_;
        if (phase_ >= 2 * std::numbers::pi) phase_ -= 2 * std::numbers::pi;
    }
    return frames;
}

}  // namespace sound
