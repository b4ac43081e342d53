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

namespace {

void writeSettingsFile(const QByteArray& bytes) {
    const QString path = SettingsStore().fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

// Each value is the whole text after "=", as a user or an installer writes it; what the store
// writes itself reads back unchanged, and a write of one value leaves the others as they read.
TEST(SettingsStore, EveryValueIsTheWholeTextAfterTheEqualsSign) {
    struct Case {
        const char* line;
        QString value;
    };
    const Case cases[] = {
        {"Morse, Latin", "Morse, Latin"},
        {"Morse,Latin", "Morse,Latin"},
        {"a,,b", "a,,b"},
        {"Русский, латинский", "Русский, латинский"},
        {"Morse; Latin", "Morse; Latin"},
        {"Morse # 2", "Morse # 2"},
        {"   spaced   out   ", "spaced   out"},
        {"\"Morse, Latin\"", "Morse, Latin"},
        {"\"  kept  \"", "  kept  "},
        {"'single'", "single"},
        {"it's", "it's"},
        {"C:\\dics\\a.dic", "C:\\dics\\a.dic"},
        {"C:\\new\\tmp", "C:\\new\\tmp"},
        {"\"say \\\"hi\\\"\"", "say \"hi\""},
        {"12\" tape", "12\" tape"},
        {"\"quoted\" tail", "\"quoted\" tail"},
        {"\"a\", \"b\"", "\"a\", \"b\""},
        {"50%", "50%"},
        {"a=b", "a=b"},
        {"", ""},
        {"@@home", "@home"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"\\\\server\\\"share\\\"", "\\\\server\\\"share\\\""},
        {"\"C:\\\\dics\\\\\"", "C:\\dics\\"},
        {"\"two\\nlines\"", "two\nlines"},
        {"\"@home\"", "@home"},
    };
    QByteArray file = "[Dics]\r\n";
    for (int i = 0; i < int(std::size(cases)); ++i) file += QStringLiteral("D%1name=").arg(i + 1).toUtf8() + cases[i].line + "\r\n";
    writeSettingsFile(file);
    SettingsStore store;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(store.read("Dics", QStringLiteral("D%1name").arg(i + 1), "<none>"), cases[i].value) << cases[i].line;
    }

    ASSERT_TRUE(store.write("Dics", "DCount", "1"));
    SettingsStore again;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(again.read("Dics", QStringLiteral("D%1name").arg(i + 1), "<none>"), cases[i].value)
            << cases[i].line << ", after another value was written";
        ASSERT_TRUE(again.write("options", "x", cases[i].value));
        EXPECT_EQ(SettingsStore().read("options", "x", "<none>"), cases[i].value) << "as the store writes it";
    }
}

// A file an installer wrote in the Cyrillic code page reads as text files do.
TEST(SettingsStore, AFileInTheCodePageIsRead) {
    writeSettingsFile("[Dics]\r\nD1name=\xD0\xF3\xF1\xF1\xEA\xE8\xE9, \xEB\xE0\xF2\xE8\xED\xF1\xEA\xE8\xE9\r\n");
    EXPECT_EQ(SettingsStore().read("Dics", "D1name", "<none>"), QStringLiteral("Русский, латинский"));
}

// "[Dics]" as an installer wrote it takes the new keys too: no second section "[dics]".
TEST(SettingsStore, ANewKeyGoesIntoTheSectionAsTheFileSpellsIt) {
    writeSettingsFile("[Dics]\nDCount=1\nD1file=/a.dic\nD1name=A\n");
    SettingsStore store;
    ASSERT_TRUE(store.write("dics", "D2file", "/b.dic"));
    ASSERT_TRUE(store.write("Dics", "DCount", "2"));
    const QString text = QString::fromUtf8(testing_support::readAll(store.fileName()));
    EXPECT_EQ(text.count(QStringLiteral("[dics]"), Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_EQ(SettingsStore().read("DICS", "d2file", "<none>"), "/b.dic");
}
