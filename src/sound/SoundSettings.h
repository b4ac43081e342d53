#pragma once

#include "sound/MorseTiming.h"

#include <QString>

class SettingsStore;

namespace sound {

// What the user sets for the sound, as kept in the settings store (section "Sound"). Reading
// never fails: a value that is missing or not a number gives its default, one outside its
// range the nearest value inside it.
struct SoundSettings {
    int pitch = ToneSettings::DefaultPitch;
    int wpm = ToneSettings::DefaultWpm;
    int farnsworthWpm = 0;   // 0: none
    int extraWordSpace = 0;  // dots added to every word gap
    double volume = 0.8;
    double riseMs = ToneSettings::DefaultRiseMs;
    bool sidetone = true;
    int sidetonePitch = ToneSettings::DefaultPitch;
    double sidetoneVolume = 0.5;
    // Silence before what is played and before the sidetone's stream (not in sound files).
    int leadInMs = 0;

    static constexpr int MaxLeadInMs = 1000;
    static constexpr int LeadInStepMs = 50;

    friend bool operator==(const SoundSettings&, const SoundSettings&) = default;

    static SoundSettings read(const SettingsStore& store);
    // Writes every value; false, with the store's error, when the store could not be written.
    bool write(SettingsStore& store) const;

    // The settings brought into their ranges.
    SoundSettings clamped() const;

    // The tone of played and exported Morse at `sampleRate`.
    ToneSettings tone(int sampleRate = ToneSettings::DefaultSampleRate) const;
    // The tone of the sidetone (its pitch and volume, the same rise).
    ToneSettings sidetoneTone(int sampleRate = ToneSettings::DefaultSampleRate) const;
};

}  // namespace sound
