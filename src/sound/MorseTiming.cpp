#include "sound/MorseTiming.h"

#include <algorithm>
#include <cmath>

namespace sound {

ToneSettings ToneSettings::clamped() const {
    ToneSettings s = *this;
    s.sampleRate = std::clamp(sampleRate, MinSampleRate, MaxSampleRate);
    s.pitch = std::clamp(pitch, MinPitch, MaxPitch);
    s.wpm = std::clamp(wpm, MinWpm, MaxWpm);
    s.farnsworthWpm = farnsworthWpm <= 0 ? 0 : std::clamp(farnsworthWpm, MinFarnsworthWpm, MaxWpm);
    s.extraWordSpace = std::clamp(extraWordSpace, 0, MaxExtraWordSpace);
    s.volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    s.riseMs = std::isfinite(riseMs) ? std::clamp(riseMs, MinRiseMs, MaxRiseMs) : DefaultRiseMs;
    return s;
}

int ToneSettings::effectiveFarnsworthWpm() const {
    return farnsworthWpm > 0 && farnsworthWpm < wpm ? farnsworthWpm : 0;
}

MorseTiming::MorseTiming(const ToneSettings& settings) {
    const ToneSettings s = settings.clamped();
    const std::int64_t c = s.wpm;
    const std::int64_t overall = s.effectiveFarnsworthWpm() ? s.effectiveFarnsworthWpm() : c;
    sampleRate_ = s.sampleRate;
    ticksPerSecond_ = 95 * overall * c;
    unitTicks_ = 114 * overall;
    spacingUnitTicks_ = 300 * c - 186 * overall;
    extraWordTicks_ = s.extraWordSpace * unitTicks_;
    // Half a rise on either side of a boundary: the whole rise fits in the shortest mark and gap.
    const std::int64_t dotSamples = unitTicks_ * sampleRate_ / ticksPerSecond_;
    const std::int64_t halfRise = std::llround(s.riseMs * sampleRate_ / 2000);
    riseSamples_ = 2 * std::clamp<std::int64_t>(halfRise, 1, std::max<std::int64_t>(1, dotSamples / 2));
}

std::int64_t MorseTiming::ticksOf(const MorseSymbol& symbol) const {
    switch (symbol.kind) {
    case MorseSymbol::Kind::Dot:
        return engine::morse::units::Dot * unitTicks_;
    case MorseSymbol::Kind::Dash:
        return engine::morse::units::Dash * unitTicks_;
    case MorseSymbol::Kind::ElementGap:
        return engine::morse::units::ElementGap * unitTicks_;
    case MorseSymbol::Kind::Spacing:
        return symbol.units * spacingUnitTicks_ + (symbol.isWordGap() ? extraWordTicks_ : 0);
    }
    return 0;
}

std::int64_t MorseTiming::sampleAt(std::int64_t tick) const {
    // tick · rate / ticksPerSecond, split so that the product cannot overflow.
    const std::int64_t whole = tick / ticksPerSecond_;
    const std::int64_t rest = tick % ticksPerSecond_;
    // Doubling the numerator and adding ticksPerSecond_ rounds a half up in integer arithmetic.
    return whole * sampleRate_ + (2 * rest * sampleRate_ + ticksPerSecond_) / (2 * ticksPerSecond_);
}

std::int64_t MorseLength::of(QStringView morse, const ToneSettings& settings, MorseForm form) {
    MorseLength length(settings);
    MorseReader reader(form);
    const MorseReader::Emit add = [&](const MorseSymbol& symbol) { length.add(symbol); };
    reader.read(morse, add);
    reader.finish(add);
    return length.samples();
}

}  // namespace sound
