#pragma once

#include "sound/ToneGenerator.h"

#include <atomic>
#include <vector>

namespace sound {

// The tone of a hand key: it sounds while the key is down and is silent while it is up,
// without end. Pressing makes the tone rise on a raised cosine from the next sample made,
// releasing makes it fall the same way (a release during the rise falls from where the rise
// had got to), so keying never clicks. The key may be pressed from another thread than the
// one that reads the samples.
class KeyedTone final : public SampleSource {
public:
    // Pitch, volume, rise and sample rate come from `settings`; the timing is not used.
    explicit KeyedTone(const ToneSettings& settings);

    void setKeyDown(bool down) { down_.store(down, std::memory_order_relaxed); }
    bool isKeyDown() const { return down_.load(std::memory_order_relaxed); }
    // Whether the last sample made was silent (the key up and the fall finished).
    bool isSilent() const { return level_ == 0; }

    int sampleRate() const override { return sampleRate_; }
    qsizetype read(float* out, qsizetype frames) override;

private:
    int sampleRate_;
    double volume_;
    double phaseStep_;
    double phase_ = 0;
    std::vector<float> envelope_;  // raised cosine from 0 to 1, rise + 1 steps
    std::size_t level_ = 0;        // where on the envelope the tone is
    std::atomic<bool> down_{false};
};

}  // namespace sound
