#pragma once

#include "sound/KeyedTone.h"
#include "sound/MorseNotation.h"
#include "sound/MorseTiming.h"
#include "sound/ToneGenerator.h"

#include <QRandomGenerator>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace sound {

// How a signal sounds on the air rather than from a clean oscillator. Each part is off unless
// set, and the same seed gives the same sound, sample for sample.
struct AirConditions {
    static constexpr double MinSnrDb = -10, MaxSnrDb = 40;
    static constexpr int MinBandwidthHz = 100, MaxBandwidthHz = 3000, DefaultBandwidthHz = 500;
    static constexpr double MinFadeDepthDb = 1, MaxFadeDepthDb = 40;
    static constexpr double MinFadeRateHz = 0.02, MaxFadeRateHz = 5, DefaultFadeRateHz = 0.2;
    static constexpr double MinQrmLevelDb = -30, MaxQrmLevelDb = 10, DefaultQrmLevelDb = -6;
    static constexpr int DefaultQrmWpm = 25;
    static constexpr double MaxFistSpread = 0.5;

    quint32 seed = 1;

    // Noise heard through a receiver's filter `bandwidthHz` wide around the tone: the tone's
    // power over the noise's power within that band is `snrDb`.
    std::optional<double> snrDb;
    int bandwidthHz = DefaultBandwidthHz;

    // Fading: the signal sinks by `fadeDepthDb` and comes back up, about `fadeRateHz` times a
    // second, each fade a little quicker or slower than the last.
    std::optional<double> fadeDepthDb;
    double fadeRateHz = DefaultFadeRateHz;

    // Another station: its Morse (spaced form) sent over and over, a pause between, at its own
    // pitch and speed, `qrmLevelDb` louder (or softer) than the signal. Empty: none.
    QString qrmMorse;
    int qrmPitch = 800;
    int qrmWpm = DefaultQrmWpm;
    double qrmLevelDb = DefaultQrmLevelDb;

    // A sloppy fist: every element and gap lasts its length times 1 + spread · g, g drawn from
    // a normal distribution, so that `fistSpread` is the coefficient of variation of the
    // lengths. 0: a perfect fist.
    double fistSpread = 0;

    bool any() const { return snrDb || fadeDepthDb || !qrmMorse.isEmpty() || fistSpread > 0; }
    AirConditions clamped() const;
};

// One station's key: down and up in turn as its Morse says, every length stretched or shrunk
// by its fist. Its steps end at whole samples, counted from its start.
class KeyingLine {
public:
    KeyingLine(QString morse, MorseForm form, const ToneSettings& settings, double spread, quint32 seed,
               qsizetype from = 0, qsizetype to = -1);

    struct Step {
        MorseSymbol symbol;
        std::int64_t firstSample;
        std::int64_t endSample;  // the first sample after it
    };
    // The next element or gap; nothing at the end of the text.
    std::optional<Step> next();
    const MorseTiming& timing() const { return timing_; }

private:
    bool feed();

    QString morse_;
    qsizetype next_, to_;
    MorseReader reader_;
    MorseTiming timing_;
    double spread_;
    QRandomGenerator random_;
    std::deque<MorseSymbol> queue_;
    bool finished_ = false;
    double ticks_ = 0;
    std::int64_t endSample_ = 0;
};

// The sound of a Morse text with the conditions on the air: the signal's key (with the fist),
// its fading, the other station and the noise, mixed and turned down together as far as keeps
// the sum from clipping (the ratios between them stay as set).
class AirSound final : public SampleSource {
public:
    AirSound(QString morse, const ToneSettings& settings, const AirConditions& conditions, qsizetype from = 0,
             qsizetype to = -1, std::optional<MorseForm> form = std::nullopt);
    ~AirSound() override;

    int sampleRate() const override { return settings_.sampleRate; }
    qsizetype read(float* out, qsizetype frames) override;

    // How many samples the whole sound has (counted once, by a dry run of the key).
    std::int64_t totalSamples();
    std::int64_t samplesRead() const { return cursor_; }
    // The factor every part of the mix is turned down by.
    double mixGain() const { return gain_; }

    void setSymbolStarted(ToneGenerator::SymbolStarted callback) { symbolStarted_ = std::move(callback); }

private:
    struct Keyed;
    class Noise;
    class Fading;
    qsizetype renderSignal(float* out, qsizetype frames);

    QString morse_;
    qsizetype from_, to_;
    MorseForm form_;
    ToneSettings settings_;
    AirConditions conditions_;
    std::unique_ptr<Keyed> signal_, qrm_;
    std::unique_ptr<Noise> noise_;
    std::unique_ptr<Fading> fading_;
    double gain_ = 1;
    double qrmAmplitude_ = 0;
    std::int64_t cursor_ = 0;
    std::int64_t tail_ = 0;  // samples still to make after the text's end (the last fall)
    bool ended_ = false;
    std::vector<float> scratch_;
    std::optional<std::int64_t> total_;
    ToneGenerator::SymbolStarted symbolStarted_;
};

}  // namespace sound
