#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(SettingsKeys, DictionaryKeysHaveNoPaddingAndMeetTheirReadForms) {
    EXPECT_EQ(keys::dicFileKey(1), QStringLiteral("D1file"));
    EXPECT_EQ(keys::dicNameKey(50), QStringLiteral("D50name"));

    SettingsStore store;
    ASSERT_TRUE(store.write(keys::section::Dics, keys::DCount, "3"));
    ASSERT_TRUE(store.write(keys::section::Options, keys::FontN, keys::ResetFontN));
    EXPECT_EQ(store.read("dics", "dcount", keys::DCountNotStored), QStringLiteral("3"));
    EXPECT_EQ(store.read("options", "fontn", keys::DefaultFontN), QStringLiteral("Courier New CYR"));
}

TEST(SettingsKeys, EmptyStoreGivesTheStartUpDefaults) {
    SettingsStore store;
    EXPECT_EQ(store.read(keys::section::Options, keys::WPM, keys::DefaultWPM), QStringLiteral("5"));
    // This default is all lower case, unlike the ResetFontN value in the test above; the
    // comparison is exact, so the two must stay distinct.
    EXPECT_EQ(store.read(keys::section::Options, "fontn", keys::DefaultFontN), QStringLiteral("courier new cyr"));
    EXPECT_EQ(store.read(keys::section::Options, "fonts", keys::DefaultFontS).toFloat(), 11.0f);
    // The value -1 tells a count that was never stored from a stored count of 0.
    EXPECT_EQ(store.read(keys::section::Dics, keys::DCount, keys::DCountNotStored).toInt(), -1);
    EXPECT_EQ(store.read(keys::section::Settings, keys::UIlanguage, keys::DefaultLanguage), QStringLiteral("en"));
    // The same key is read with another default, which must come back unchanged so that the caller
    // can recognize it.
    EXPECT_EQ(store.read(keys::section::Settings, keys::UIlanguage, keys::LanguageNotStored), keys::LanguageNotStored);
}
