#pragma once

#include "sound/AirConditions.h"

#include <QString>

class SettingsStore;

// The conditions a practice run is played in, as the user sets them: each part on or off with
// its values, kept in the settings store (section "Practice").
namespace practice {

struct PracticeConditions {
    bool noise = false;
    double snrDb = 10;
    int bandwidthHz = sound::AirConditions::DefaultBandwidthHz;
    bool fading = false;
    double fadeDepthDb = 20;
    double fadeRateHz = sound::AirConditions::DefaultFadeRateHz;
    bool qrm = false;
    int qrmPitch = 800;
    int qrmWpm = sound::AirConditions::DefaultQrmWpm;
    double qrmLevelDb = sound::AirConditions::DefaultQrmLevelDb;
    bool fist = false;
    int fistPercent = 15;
    // The same seed, the same noise, fades, other station and fist run after run; 0: new ones
    // every run.
    quint32 seed = 0;

    bool any() const { return noise || fading || qrm || fist; }

    // A stored value outside its range is taken as the nearest one inside it, one that is not
    // a number as the default.
    static PracticeConditions read(const SettingsStore& store);
    // False when the store could not be written.
    bool write(SettingsStore& store) const;

    // The conditions of one run: with `runSeed` unless a seed is set; the other station sends
    // `otherStation` (spaced Morse).
    sound::AirConditions forRun(quint32 runSeed, const QString& otherStation) const;
};

}  // namespace practice
