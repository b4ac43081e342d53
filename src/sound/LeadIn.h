#pragma once

#include "sound/ToneGenerator.h"

#include <QtGlobal>

#include <algorithm>

namespace sound {

// Silence before what a source makes. Bluetooth headphones and some USB sound devices wake only
// when sound reaches them and lose what comes first; this much silence lets them wake before the
// first mark.
class LeadIn final : public SampleSource {
public:
    LeadIn(SampleSource& next, qint64 silentFrames) : next_(next), left_(std::max<qint64>(0, silentFrames)) {}

    // The frames of `ms` milliseconds of silence at `sampleRate`.
    static qint64 framesOf(int ms, int sampleRate) { return qint64(std::max(0, ms)) * std::max(0, sampleRate) / 1000; }

    int sampleRate() const override { return next_.sampleRate(); }
    qsizetype read(float* out, qsizetype frames) override;
    // The silent frames still to come.
    qint64 silenceLeft() const { return left_; }

private:
    SampleSource& next_;
    qint64 left_;
};

}  // namespace sound
