#include "keyer/KeyerSettings.h"

#include "keyer/KeyerSettingsKeys.h"
#include "platform/settings/SettingsStore.h"

namespace keyer {
namespace {

namespace sk = settingskeys;

// Stored values are compared as the store compares names, without regard to letter case.
bool is(const QString& stored, const QString& value) { return stored.trimmed().compare(value, Qt::CaseInsensitive) == 0; }

}  // namespace

KeyerSettings KeyerSettings::read(const SettingsStore& store) {
    KeyerSettings settings;
    const QString input = store.read(sk::Section, sk::KeyInput, sk::DefaultKeyInput);
    if (is(input, sk::Paddles)) settings.input = KeyInput::Paddles;
    const QString mode = store.read(sk::Section, sk::IambicMode, sk::DefaultIambicMode);
    if (is(mode, sk::ModeB)) settings.iambicMode = IambicMode::B;
    const QString follow = store.read(sk::Section, sk::FollowSpeed, sk::DefaultFollowSpeed);
    if (is(follow, sk::Off)) settings.followSpeed = false;
    settings.straightKeyKey = store.read(sk::Section, sk::StraightKeyKey, sk::DefaultStraightKeyKey).trimmed();
    return settings;
}

bool KeyerSettings::write(SettingsStore& store) const {
    return store.write(sk::Section, sk::KeyInput, input == KeyInput::Paddles ? sk::Paddles : sk::StraightKey) &&
           store.write(sk::Section, sk::IambicMode, iambicMode == IambicMode::B ? sk::ModeB : sk::ModeA) &&
           store.write(sk::Section, sk::FollowSpeed, followSpeed ? sk::On : sk::Off) &&
           store.write(sk::Section, sk::StraightKeyKey, straightKeyKey);
}

void KeyerSettings::applyTo(MorseKeyer& keyer, KeyTime now) const {
    if (keyer.input() != input) keyer.setInput(input, now);
    keyer.setIambicMode(iambicMode);
    keyer.setSpeedFollowing(followSpeed);
}

}  // namespace keyer
