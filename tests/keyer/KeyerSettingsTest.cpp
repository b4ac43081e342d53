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
    for (const QString& key : {sk::KeyInput, sk::IambicMode, sk::FollowSpeed, sk::StraightKeyKey, sk::DotMemory,
                               sk::DashMemory, sk::Typeahead, sk::SwapPaddles, sk::KeyerWeight}) {
        store.remove(sk::Section, key);
    }
}

}  // namespace

TEST(KeyerSettingsTest, StoredChoicesReadBackAndUnknownValuesGiveTheDefaults) {
    SettingsStore store;
    forget(store);
    EXPECT_EQ(KeyerSettings::read(store), KeyerSettings{}) << "straight key, mode A, following on";

    const KeyerSettings chosen{KeyInput::Paddles, IambicMode::B, false, "F12", true, true, true, false, 50};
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
    EXPECT_EQ(KeyerSettings::read(store), (KeyerSettings{KeyInput::Paddles, IambicMode::B, true, "F12", true, true, true, false, 50}));
    store.write(sk::Section, sk::KeyInput, "both");
    store.write(sk::Section, sk::IambicMode, "C");
    EXPECT_EQ(KeyerSettings::read(store), (KeyerSettings{KeyInput::StraightKey, IambicMode::A, true, "F12", true, true, true, false, 50}));
}

// Every mode by its stored name; the paddles' memories, typeahead, swap and weight, with a weight
// out of its range or not a number read as the default.
TEST(KeyerSettingsTest, PaddleModesAndTheirStyleReadBack) {
    SettingsStore store;
    forget(store);
    for (const IambicMode mode : {IambicMode::Ultimatic, IambicMode::SingleLever, IambicMode::Bug, IambicMode::A}) {
        KeyerSettings chosen;
        chosen.iambicMode = mode;
        ASSERT_TRUE(chosen.write(store));
        EXPECT_EQ(KeyerSettings::read(SettingsStore()).iambicMode, mode) << store.read(sk::Section, sk::IambicMode, "").toStdString();
    }
    EXPECT_EQ(store.read(sk::Section, sk::IambicMode, ""), "A");
    store.write(sk::Section, sk::IambicMode, "singlelever");
    EXPECT_EQ(KeyerSettings::read(store).iambicMode, IambicMode::SingleLever);

    const KeyerSettings styled{KeyInput::Paddles, IambicMode::Bug, true, {}, false, true, false, true, 70};
    ASSERT_TRUE(styled.write(store));
    EXPECT_EQ(KeyerSettings::read(SettingsStore()), styled);
    EXPECT_EQ(store.read(sk::Section, sk::DotMemory, ""), "0");
    EXPECT_EQ(store.read(sk::Section, sk::KeyerWeight, ""), "70");
    for (const char* weight : {"80", "24", "heavy", ""}) {
        store.write(sk::Section, sk::KeyerWeight, weight);
        EXPECT_EQ(KeyerSettings::read(store).weight, 50) << weight;
    }
    store.write(sk::Section, sk::SwapPaddles, "yes");
    EXPECT_FALSE(KeyerSettings::read(store).paddlesSwapped) << "not one of the values written";
}

TEST(KeyerSettingsTest, ChoicesGoToTheKeyer) {
    keyer::MorseKeyer keyer(20);
    KeyerSettings{KeyInput::Paddles, IambicMode::B, false, {}, true, true, true, false, 50}.applyTo(keyer, std::chrono::seconds(1));
    EXPECT_EQ(keyer.input(), KeyInput::Paddles);
    EXPECT_EQ(keyer.iambicMode(), IambicMode::B);
    EXPECT_FALSE(keyer.speedFollowing());
    KeyerSettings{KeyInput::Paddles, IambicMode::Ultimatic, false, {}, false, true, false, true, 30}.applyTo(keyer, std::chrono::seconds(2));
    EXPECT_EQ(keyer.iambicMode(), IambicMode::Ultimatic);
    EXPECT_FALSE(keyer.memory(keyer::Paddle::Dot));
    EXPECT_TRUE(keyer.memory(keyer::Paddle::Dash));
    EXPECT_FALSE(keyer.typeahead());
    EXPECT_TRUE(keyer.paddlesSwapped());
    EXPECT_EQ(keyer.weight(), 30);
}
