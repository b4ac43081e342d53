#include "keyer/KeyerSettings.h"
#include "keyer/KeyerSettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <gtest/gtest.h>

using keyer::IambicMode;
using keyer::KeyerSettings;
using keyer::KeyInput;
namespace sk = keyer::settingskeys;

namespace {

void forget(SettingsStore& store) {
    for (const QString& key : {sk::KeyInput, sk::IambicMode, sk::FollowSpeed, sk::StraightKeyKey}) {
        store.remove(sk::Section, key);
    }
}

}  // namespace

TEST(KeyerSettingsTest, StoredChoicesReadBackAndUnknownValuesGiveTheDefaults) {
    SettingsStore store;
    forget(store);
    EXPECT_EQ(KeyerSettings::read(store), KeyerSettings{}) << "straight key, mode A, following on";

    const KeyerSettings chosen{KeyInput::Paddles, IambicMode::B, false, "F12"};
    ASSERT_TRUE(chosen.write(store)) << store.error().toStdString();
    EXPECT_EQ(KeyerSettings::read(SettingsStore()), chosen) << "read back by a store opened afresh";
    EXPECT_EQ(SettingsStore().read("OPTIONS", "keyinput", ""), "paddles");
    EXPECT_EQ(SettingsStore().read("options", "IambicMode", ""), "B");
    EXPECT_EQ(SettingsStore().read("options", "FollowSpeed", ""), "0");
    EXPECT_EQ(SettingsStore().read("options", "StraightKeyKey", ""), "F12");

    // Written by hand in another letter case they still count; anything else is the default.
    store.write(sk::Section, sk::KeyInput, "Paddles");
    store.write(sk::Section, sk::IambicMode, "b");
    store.write(sk::Section, sk::FollowSpeed, "off");
    EXPECT_EQ(KeyerSettings::read(store), (KeyerSettings{KeyInput::Paddles, IambicMode::B, true, "F12"}));
    store.write(sk::Section, sk::KeyInput, "both");
    store.write(sk::Section, sk::IambicMode, "C");
    EXPECT_EQ(KeyerSettings::read(store), (KeyerSettings{KeyInput::StraightKey, IambicMode::A, true, "F12"}));
}

TEST(KeyerSettingsTest, ChoicesGoToTheKeyer) {
    keyer::MorseKeyer keyer(20);
    KeyerSettings{KeyInput::Paddles, IambicMode::B, false, {}}.applyTo(keyer, std::chrono::seconds(1));
    EXPECT_EQ(keyer.input(), KeyInput::Paddles);
    EXPECT_EQ(keyer.iambicMode(), IambicMode::B);
    EXPECT_FALSE(keyer.speedFollowing());
}
