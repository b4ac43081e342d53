#pragma once

#include "sound/MorseNotation.h"

#include <cstdint>

namespace sound {

// How Morse sounds: the tone and the timing.
struct ToneSettings {
    static constexpr int MinPitch = 300, MaxPitch = 1500, DefaultPitch = 600;        // Hz
    static constexpr int MinWpm = 5, MaxWpm = 99, DefaultWpm = 20;                   // words per minute
    static constexpr int MinFarnsworthWpm = 2;                                       // the overall speed
    static constexpr int MaxExtraWordSpace = 99;                                     // dots
    static constexpr double MinRiseMs = 1, MaxRiseMs = 20, DefaultRiseMs = 5;        // milliseconds
    static constexpr int MinSampleRate = 8000, MaxSampleRate = 192000, DefaultSampleRate = 44100;

    int sampleRate = DefaultSampleRate;
    int pitch = DefaultPitch;
    // Character speed: a dot lasts 1200 / wpm milliseconds (PARIS timing).
    int wpm = DefaultWpm;
    // The overall speed with Farnsworth spacing: characters keep the character speed and the gaps
    // between characters and words are stretched so that words come at this speed. 0, or a
    // speed not below `wpm`, means none.
    int farnsworthWpm = 0;
    // Silence added to every word gap, in dots of the character speed.
    int extraWordSpace = 0;
    double volume = 0.8;  // 0..1 of full scale
    // The raised-cosine rise and fall of each mark. They are centred on the mark's ends, so that
    // the mark lasts its length between its half-amplitude points; a rise longer than a dot is
    // shortened to a dot.
    double riseMs = DefaultRiseMs;

    // The same settings with every value brought into its range.
    ToneSettings clamped() const;
    // The Farnsworth speed in effect, or 0 for none.
    int effectiveFarnsworthWpm() const;
};

// Where Morse symbols begin and end, in samples, exactly: time is counted in whole ticks of
// 1 / (95 · s · c) second (c the character speed, s the overall speed), in which a unit at the
// character speed, 1.2 / c s, is 114 · s ticks, and a spacing unit of the standard Farnsworth
// formula, ta / 19 with ta = (60 c − 37.2 s) / (s c) s, is 300 c − 186 s ticks (114 c, the
// same as a unit, without Farnsworth). A boundary lies at the sample nearest to its exact time,
// so lengths differ from the exact ones by less than one sample and never add up to a drift.
//
// A mark's rise begins at the sample of its start and its fall at the sample of its end, each
// taking a whole rise: the half-amplitude points lie half a rise after the mark's two
// boundaries, so the mark lasts its length between them, and so does the gap after it. The
// whole sound runs half a rise behind its boundaries, and the fall of a mark reaches into the
// gap after it (every gap is at least a dot, and a rise at most a dot).
class MorseTiming {
public:
    explicit MorseTiming(const ToneSettings& settings);

    std::int64_t ticksOf(const MorseSymbol& symbol) const;
    // The sample at which the tick `tick` falls (the nearest one, a half rounded up).
    std::int64_t sampleAt(std::int64_t tick) const;

    std::int64_t ticksPerSecond() const { return ticksPerSecond_; }
    std::int64_t unitTicks() const { return unitTicks_; }
    std::int64_t spacingUnitTicks() const { return spacingUnitTicks_; }
    int sampleRate() const { return sampleRate_; }
    // The samples of a rise (and of a fall): an even number, at most a dot.
    std::int64_t riseSamples() const { return riseSamples_; }

private:
    int sampleRate_;
    std::int64_t ticksPerSecond_;
    std::int64_t unitTicks_;
    std::int64_t spacingUnitTicks_;
    std::int64_t extraWordTicks_;
    std::int64_t riseSamples_;
};

// Counts the samples a text sounds as, symbol by symbol, without making them.
class MorseLength {
public:
    explicit MorseLength(const ToneSettings& settings) : timing_(settings) {}
    void add(const MorseSymbol& symbol) {
        ticks_ += timing_.ticksOf(symbol);
        endsWithMark_ = symbol.isMark();
    }
    // A sound that ends with a mark ends when its fall has ended.
    std::int64_t samples() const { return timing_.sampleAt(ticks_) + (endsWithMark_ ? timing_.riseSamples() : 0); }

    // The samples of a whole text in the given form.
    static std::int64_t of(QStringView morse, const ToneSettings& settings, MorseForm form);

private:
    MorseTiming timing_;
    std::int64_t ticks_ = 0;
    bool endsWithMark_ = false;
};

}  // namespace sound
