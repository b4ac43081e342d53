#include "keyer/KeyerSettings.h"

#include "keyer/KeyerSettingsKeys.h"
#include "platform/settings/SettingsStore.h"

namespace keyer {
namespace {

namespace sk = settingskeys;

// Stored values are compared as the store compares names, without regard to letter case.
bool is(const QString& stored, const QString& value) { return stored.trimmed().compare(value, Qt::CaseInsensitive) == 0; }

struct ModeName {
    IambicMode mode;
    const QString& name;
};
const ModeName ModeNames[] = {{IambicMode::A, sk::ModeA},
                              {IambicMode::B, sk::ModeB},
                              {IambicMode::Ultimatic, sk::ModeUltimatic},
                              {IambicMode::SingleLever, sk::ModeSingleLever},
                              {IambicMode::Bug, sk::ModeBug}};

IambicMode modeNamed(const QString& stored) {
    for (const ModeName& known : ModeNames) {
        if (is(stored, known.name)) return known.mode;
    }
    return IambicMode::A;
}

const QString& nameOf(IambicMode mode) {
    for (const ModeName& known : ModeNames) {
        if (known.mode == mode) return known.name;
    }
    return sk::ModeA;
}

// "0" is off and "1" on; anything else is the default.
bool readSwitch(const SettingsStore& store, const QString& key, bool byDefault) {
    const QString value = store.read(sk::Section, key, byDefault ? sk::On : sk::Off);
    if (is(value, sk::Off)) return false;
    if (is(value, sk::On)) return true;
    return byDefault;
}

int readWeight(const SettingsStore& store) {
    bool number = false;
    const int weight = store.read(sk::Section, sk::KeyerWeight, sk::DefaultKeyerWeight).trimmed().toInt(&number);
    if (!number || weight < IambicPaddles::LightestWeight || weight > IambicPaddles::HeaviestWeight) return 50;
    return weight;
}

}  // namespace

KeyerSettings KeyerSettings::read(const SettingsStore& store) {
    KeyerSettings settings;
    const QString input = store.read(sk::Section, sk::KeyInput, sk::DefaultKeyInput);
    if (is(input, sk::Paddles)) settings.input = KeyInput::Paddles;
    settings.iambicMode = modeNamed(store.read(sk::Section, sk::IambicMode, sk::DefaultIambicMode));
    const QString follow = store.read(sk::Section, sk::FollowSpeed, sk::DefaultFollowSpeed);
    if (is(follow, sk::Off)) settings.followSpeed = false;
    settings.straightKeyKey = store.read(sk::Section, sk::StraightKeyKey, sk::DefaultStraightKeyKey).trimmed();
    settings.dotMemory = readSwitch(store, sk::DotMemory, true);
    settings.dashMemory = readSwitch(store, sk::DashMemory, true);
    settings.typeahead = readSwitch(store, sk::Typeahead, true);
    settings.paddlesSwapped = readSwitch(store, sk::SwapPaddles, false);
    settings.weight = readWeight(store);
    return settings;
}

bool KeyerSettings::write(SettingsStore& store) const {
    return store.write(sk::Section, sk::KeyInput, input == KeyInput::Paddles ? sk::Paddles : sk::StraightKey) &&
           store.write(sk::Section, sk::IambicMode, nameOf(iambicMode)) &&
           store.write(sk::Section, sk::FollowSpeed, followSpeed ? sk::On : sk::Off) &&
           store.write(sk::Section, sk::StraightKeyKey, straightKeyKey) &&
           store.write(sk::Section, sk::DotMemory, dotMemory ? sk::On : sk::Off) &&
           store.write(sk::Section, sk::DashMemory, dashMemory ? sk::On : sk::Off) &&
           store.write(sk::Section, sk::Typeahead, typeahead ? sk::On : sk::Off) &&
           store.write(sk::Section, sk::SwapPaddles, paddlesSwapped ? sk::On : sk::Off) &&
           store.write(sk::Section, sk::KeyerWeight, QString::number(weight));
}

void KeyerSettings::applyTo(MorseKeyer& keyer, KeyTime now) const {
    if (keyer.input() != input) keyer.setInput(input, now);
    keyer.setIambicMode(iambicMode);
    keyer.setSpeedFollowing(followSpeed);
    keyer.setMemory(Paddle::Dot, dotMemory);
    keyer.setMemory(Paddle::Dash, dashMemory);
    keyer.setTypeahead(typeahead);
    keyer.setWeight(weight);
    keyer.setPaddlesSwapped(paddlesSwapped, now);
}

}  // namespace keyer
