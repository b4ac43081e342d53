#include "platform/settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

TEST(SettingsStore, SectionAndKeyNamesAreCaseBlind) {
    SettingsStore store;
    ASSERT_TRUE(store.write("options", "FontN", "Courier New CYR"));
    ASSERT_TRUE(store.write("Dics", "DCount", "2"));
    EXPECT_EQ(store.read("OPTIONS", "fontn", "x"), QStringLiteral("Courier New CYR"));
    EXPECT_EQ(store.read("dics", "dcount", "-1"), QStringLiteral("2"));
}

TEST(SettingsStore, ReadGivesDefaultUntilWrittenAndAfterDelete) {
    SettingsStore store;
    EXPECT_EQ(store.read("options", "WPM", "5"), QStringLiteral("5"));
    ASSERT_TRUE(store.write("options", "WPM", "18"));
    EXPECT_EQ(store.read("options", "wpm", "5"), QStringLiteral("18"));
    ASSERT_TRUE(store.remove("Options", "Wpm"));
    EXPECT_EQ(store.read("options", "WPM", "5"), QStringLiteral("5"));
}

TEST(SettingsStore, ValuesSurviveARestartAndLiveUnderXdgConfigHome) {
    {
        SettingsStore first;
        ASSERT_TRUE(first.write("Dics", "D1name", "Русско-латинский словарь"));
    }
    SettingsStore second;
    EXPECT_EQ(second.read("dics", "d1name", ""), QStringLiteral("Русско-латинский словарь"));

    const QString config = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Tappograph/Tappograph.conf");
    EXPECT_EQ(QFileInfo(second.fileName()).absoluteFilePath(), QFileInfo(config).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(config));
}

TEST(SettingsStore, TwoStoresSeeEachOthersWrites) {
    SettingsStore a;
    SettingsStore b;
    ASSERT_TRUE(a.write("options", "FontS", "12"));
    EXPECT_EQ(b.read("options", "fonts", "11"), QStringLiteral("12"));
}
