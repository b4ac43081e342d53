#include "practice/PracticeConditions.h"

#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace practice {

namespace {

const QString kSection = QStringLiteral("Practice");

// Each stored value: its key, its range and where it goes.
struct NumberKey {
    const char* key;
    double low, high;
    double (*get)(const PracticeConditions&);
    void (*set)(PracticeConditions&, double);
};
struct SwitchKey {
    const char* key;
    bool PracticeConditions::*field;
};

const SwitchKey kSwitches[] = {{"Noise", &PracticeConditions::noise},
                               {"Fading", &PracticeConditions::fading},
                               {"QRM", &PracticeConditions::qrm},
                               {"Fist", &PracticeConditions::fist}};

using Air = sound::AirConditions;
const NumberKey kNumbers[] = {
    {"NoiseSNR", Air::MinSnrDb, Air::MaxSnrDb, [](const PracticeConditions& c) { return c.snrDb; },
     [](PracticeConditions& c, double v) { c.snrDb = v; }},
    {"NoiseBandwidth", Air::MinBandwidthHz, Air::MaxBandwidthHz, [](const PracticeConditions& c) { return double(c.bandwidthHz); },
     [](PracticeConditions& c, double v) { c.bandwidthHz = int(std::lround(v)); }},
    {"FadingDepth", Air::MinFadeDepthDb, Air::MaxFadeDepthDb, [](const PracticeConditions& c) { return c.fadeDepthDb; },
     [](PracticeConditions& c, double v) { c.fadeDepthDb = v; }},
    {"FadingRate", Air::MinFadeRateHz, Air::MaxFadeRateHz, [](const PracticeConditions& c) { return c.fadeRateHz; },
     [](PracticeConditions& c, double v) { c.fadeRateHz = v; }},
    {"QRMPitch", sound::ToneSettings::MinPitch, sound::ToneSettings::MaxPitch,
     [](const PracticeConditions& c) { return double(c.qrmPitch); }, [](PracticeConditions& c, double v) { c.qrmPitch = int(std::lround(v)); }},
    {"QRMWPM", sound::ToneSettings::MinWpm, sound::ToneSettings::MaxWpm, [](const PracticeConditions& c) { return double(c.qrmWpm); },
     [](PracticeConditions& c, double v) { c.qrmWpm = int(std::lround(v)); }},
    {"QRMLevel", Air::MinQrmLevelDb, Air::MaxQrmLevelDb, [](const PracticeConditions& c) { return c.qrmLevelDb; },
     [](PracticeConditions& c, double v) { c.qrmLevelDb = v; }},
    {"FistSpread", 0, Air::MaxFistSpread * 100, [](const PracticeConditions& c) { return double(c.fistPercent); },
     [](PracticeConditions& c, double v) { c.fistPercent = int(std::lround(v)); }},
    {"ConditionsSeed", 0, 4294967295.0, [](const PracticeConditions& c) { return double(c.seed); },
     [](PracticeConditions& c, double v) { c.seed = quint32(v); }},
};

}  // namespace

PracticeConditions PracticeConditions::read(const SettingsStore& store) {
    PracticeConditions c;
    for (const SwitchKey& s : kSwitches) {
        c.*s.field = store.read(kSection, QString::fromLatin1(s.key), QStringLiteral("0")).trimmed() == u'1';
    }
    for (const NumberKey& n : kNumbers) {
        bool ok = false;
        const double value = store.read(kSection, QString::fromLatin1(n.key), QString()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(value)) n.set(c, std::clamp(value, n.low, n.high));
    }
    return c;
}

bool PracticeConditions::write(SettingsStore& store) const {
    bool written = true;
    for (const SwitchKey& s : kSwitches) {
        written = store.write(kSection, QString::fromLatin1(s.key), this->*s.field ? QStringLiteral("1") : QStringLiteral("0")) && written;
    }
    for (const NumberKey& n : kNumbers) written = store.write(kSection, QString::fromLatin1(n.key), QString::number(n.get(*this), 'g', 10)) && written;
    return written;
}

sound::AirConditions PracticeConditions::forRun(quint32 runSeed, const QString& otherStation) const {
    sound::AirConditions air;
    air.seed = seed ? seed : runSeed;
    if (noise) {
        air.snrDb = snrDb;
        air.bandwidthHz = bandwidthHz;
    }
    if (fading) {
        air.fadeDepthDb = fadeDepthDb;
        air.fadeRateHz = fadeRateHz;
    }
    if (qrm) {
        air.qrmMorse = otherStation;
        air.qrmPitch = qrmPitch;
        air.qrmWpm = qrmWpm;
        air.qrmLevelDb = qrmLevelDb;
    }
    if (fist) air.fistSpread = fistPercent / 100.0;
    return air.clamped();
}

}  // namespace practice
