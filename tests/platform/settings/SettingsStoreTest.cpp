/*
 * Checks that SettingsStore finds entries whatever the letter case of their names, and that what
 * it writes reaches a file which other stores, later or at the same time, can read. Most tests
 * write through one spelling and read through another. The last one starts from a file written by
 * hand and also looks at the raw text that the store leaves.
 */
#include "platform/settings/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

TEST(SettingsStore, SectionAndKeyNamesAreCaseBlind) {
    SettingsStore store;
    ASSERT_TRUE(store.write("options", "FontN", "Courier New CYR"));
    ASSERT_TRUE(store.write("Dics", "DCount", "2"));
    // Only the names are case-blind; the value comes back in the letters it was written in.
    EXPECT_EQ(store.read("OPTIONS", "fontn", "x"), QStringLiteral("Courier New CYR"));
    EXPECT_EQ(store.read("dics", "dcount", "-1"), QStringLiteral("2"));
}

TEST(SettingsStore, ReadGivesDefaultUntilWrittenAndAfterDelete) {
    SettingsStore store;
    EXPECT_EQ(store.read("options", "WPM", "5"), QStringLiteral("5"));
    ASSERT_TRUE(store.write("options", "WPM", "18"));
    EXPECT_EQ(store.read("options", "wpm", "5"), QStringLiteral("18"));
    // The names are spelled in a third way, and the delete must still hit the entry written above.
    ASSERT_TRUE(store.remove("Options", "Wpm"));
    EXPECT_EQ(store.read("options", "WPM", "5"), QStringLiteral("5"));
}

TEST(SettingsStore, ValuesSurviveARestartAndLiveUnderXdgConfigHome) {
    {
        // This store is destroyed at the end of the block, before the second one is made, so the
        // value can reach the second only through the file.
        SettingsStore first;
        ASSERT_TRUE(first.write("Dics", "D1name", "Русско-латинский словарь"));
    }
    SettingsStore second;
    EXPECT_EQ(second.read("dics", "d1name", ""), QStringLiteral("Русско-латинский словарь"));

    // The environment variable must be set when the test runs, because the expected path is built
    // from it.
    const QString config = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Tappograph/Tappograph.conf");
    EXPECT_EQ(QFileInfo(second.fileName()).absoluteFilePath(), QFileInfo(config).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(config));
}

TEST(SettingsStore, TwoStoresSeeEachOthersWrites) {
    SettingsStore a;
    // Made before the write, so a store that answered only from what it loaded at the start would
    // return the default 11.
    SettingsStore b;
    ASSERT_TRUE(a.write("options", "FontS", "12"));
    EXPECT_EQ(b.read("options", "fonts", "11"), QStringLiteral("12"));
}

// As an installer or a user writes the file, in the letter case of the names the program uses.
TEST(SettingsStore, AHandWrittenFileIsReadWhateverTheCaseOfItsNames) {
    // The temporary store serves only to learn the path and is gone before the file is written.
    const QString path = SettingsStore().fileName();
    // No store has written anything yet in this test, so the folder may not exist, and opening the
    // file would not create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // The file closes at the end of the block, which flushes the text before a store reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Dics]\nDCount=2\nD1file=/usr/lib/tappograph/RuEnT.dic\nD1name=Letter A\nD2NAME=Letter B\n"
                   "[Options]\nFontN=DejaVu Sans Mono\n");
    }
    SettingsStore store;
    EXPECT_EQ(store.read("dics", "dcount", "-1"), QStringLiteral("2"));
    EXPECT_EQ(store.read("Dics", "D1file", "x"), QStringLiteral("/usr/lib/tappograph/RuEnT.dic"));
    EXPECT_EQ(store.read("Dics", "D2name", "x"), QStringLiteral("Letter B"));
    EXPECT_EQ(store.read("options", "fontn", "x"), QStringLiteral("DejaVu Sans Mono"));

    // A write replaces the value it read, and a delete leaves none behind.
    ASSERT_TRUE(store.write("Dics", "DCount", "3"));
    ASSERT_TRUE(store.remove("Dics", "D2name"));
    SettingsStore again;
    EXPECT_EQ(again.read("DICS", "DCOUNT", "-1"), QStringLiteral("3"));
    EXPECT_EQ(again.read("Dics", "D2name", "gone"), QStringLiteral("gone"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Counted without regard to case: a write that added a second spelling beside the old DCount
    // would give 2.
    EXPECT_EQ(text.count(QStringLiteral("dcount"), Qt::CaseInsensitive), 1) << text.toStdString();
    // Looks for the name in the raw text, since a lookup through the store could miss a leftover
    // in other letters.
    EXPECT_FALSE(text.contains(QStringLiteral("d2name"), Qt::CaseInsensitive)) << text.toStdString();
}
