#include "sound/SoundSettings.h"

#include "platform/settings/SettingsStore.h"
#include "platform/text/UserNumber.h"
#include "sound/SoundSettingsKeys.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sound {
namespace {

// A stored number: nothing when it is missing or not a number.
std::optional<double> storedNumber(const SettingsStore& store, const QString& section, const QString& key) {
    const QString missing = QStringLiteral("<none>");
    const QString text = store.read(section, key, missing);
    if (text == missing) return std::nullopt;
    return text::userNumber(text);
}

// A whole number in [low, high], or `fallback` when nothing usable is stored.
int storedWhole(const SettingsStore& store, const QString& key, int low, int high, int fallback) {
    // Rounding and limiting happen on the double, before the conversion to int: a stored 1e12
    // becomes `high` instead of overflowing.
    const std::optional<double> value = storedNumber(store, keys::section::Sound, key);
    if (!value) return fallback;
    return int(std::clamp(std::round(*value), double(low), double(high)));
}

// `fallback` is already a fraction and is returned undivided, while a stored 80 gives 0.8 and a
// stored 250 gives 1.
double storedPercent(const SettingsStore& store, const QString& key, double fallback) {
    const std::optional<double> value = storedNumber(store, keys::section::Sound, key);
    if (!value) return fallback;
    return std::clamp(*value, 0.0, 100.0) / 100;
}

// Rounds because the product can fall just short: 0.29 * 100 is 28.999... in doubles, which
// truncation would store as 28.
QString percent(double fraction) { return QString::number(std::lround(std::clamp(fraction, 0.0, 1.0) * 100)); }

}  // namespace

SoundSettings SoundSettings::read(const SettingsStore& store) {
    SoundSettings s;
    s.pitch = storedWhole(store, keys::SoundPitch, ToneSettings::MinPitch, ToneSettings::MaxPitch, s.pitch);
    s.wpm = storedWhole(store, keys::SoundWPM, ToneSettings::MinWpm, ToneSettings::MaxWpm, s.wpm);
    s.farnsworthWpm = storedWhole(store, keys::SoundFarnsworthWPM, 0, ToneSettings::MaxWpm, 0);
    if (s.farnsworthWpm > 0) s.farnsworthWpm = std::max(s.farnsworthWpm, ToneSettings::MinFarnsworthWpm);
    s.extraWordSpace = storedWhole(store, keys::SoundExtraWordSpace, 0, ToneSettings::MaxExtraWordSpace, 0);
    s.volume = storedPercent(store, keys::SoundVolume, s.volume);
    const std::optional<double> rise = storedNumber(store, keys::section::Sound, keys::SoundRiseTime);
    if (rise) s.riseMs = std::clamp(*rise, ToneSettings::MinRiseMs, ToneSettings::MaxRiseMs);
    if (const std::optional<double> on = storedNumber(store, keys::section::Sound, keys::Sidetone)) s.sidetone = *on != 0;
    s.sidetonePitch =
        storedWhole(store, keys::SidetonePitch, ToneSettings::MinPitch, ToneSettings::MaxPitch, s.sidetonePitch);
    s.sidetoneVolume = storedPercent(store, keys::SidetoneVolume, s.sidetoneVolume);
    s.leadInMs = storedWhole(store, keys::SoundLeadIn, 0, MaxLeadInMs, s.leadInMs);
    return s;
}

bool SoundSettings::write(SettingsStore& store) const {
    const SoundSettings s = clamped();
    const QString& section = keys::section::Sound;
    return store.write(section, keys::SoundPitch, QString::number(s.pitch)) &&
           store.write(section, keys::SoundWPM, QString::number(s.wpm)) &&
           store.write(section, keys::SoundFarnsworthWPM, QString::number(s.farnsworthWpm)) &&
           store.write(section, keys::SoundExtraWordSpace, QString::number(s.extraWordSpace)) &&
           store.write(section, keys::SoundVolume, percent(s.volume)) &&
           store.write(section, keys::SoundRiseTime, QString::number(std::lround(s.riseMs))) &&
           store.write(section, keys::Sidetone, s.sidetone ? QStringLiteral("1") : QStringLiteral("0")) &&
           store.write(section, keys::SidetonePitch, QString::number(s.sidetonePitch)) &&
           store.write(section, keys::SidetoneVolume, percent(s.sidetoneVolume)) &&
           store.write(section, keys::SoundLeadIn, QString::number(s.leadInMs));
}

SoundSettings SoundSettings::clamped() const {
    SoundSettings s = *this;
    s.pitch = std::clamp(pitch, ToneSettings::MinPitch, ToneSettings::MaxPitch);
    s.wpm = std::clamp(wpm, ToneSettings::MinWpm, ToneSettings::MaxWpm);
    s.farnsworthWpm =
        farnsworthWpm <= 0 ? 0 : std::clamp(farnsworthWpm, ToneSettings::MinFarnsworthWpm, ToneSettings::MaxWpm);
    s.extraWordSpace = std::clamp(extraWordSpace, 0, ToneSettings::MaxExtraWordSpace);
    s.volume = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    s.riseMs = std::isfinite(riseMs) ? std::clamp(riseMs, ToneSettings::MinRiseMs, ToneSettings::MaxRiseMs)
                                     : ToneSettings::DefaultRiseMs;
    s.sidetonePitch = std::clamp(sidetonePitch, ToneSettings::MinPitch, ToneSettings::MaxPitch);
    s.sidetoneVolume = std::isfinite(sidetoneVolume) ? std::clamp(sidetoneVolume, 0.0, 1.0) : 0.0;
    s.leadInMs = std::clamp(leadInMs, 0, MaxLeadInMs);
    return s;
}

ToneSettings SoundSettings::tone(int sampleRate) const {
    const SoundSettings s = clamped();
    ToneSettings t;
    t.sampleRate = sampleRate;
    t.pitch = s.pitch;
    t.wpm = s.wpm;
    t.farnsworthWpm = s.farnsworthWpm;
    t.extraWordSpace = s.extraWordSpace;
    t.volume = s.volume;
    t.riseMs = s.riseMs;
    return t.clamped();
}

ToneSettings SoundSettings::sidetoneTone(int sampleRate) const {
    ToneSettings t = tone(sampleRate);
    // Pitch and volume replace values that tone() had already limited, so they are taken from
    // clamped() too; speed, spacing and rise stay those of the played sound.
    t.pitch = clamped().sidetonePitch;
    t.volume = clamped().sidetoneVolume;
    return t;
}

}  // namespace sound
