// The editor's reading and writing of dictionary files, without a window.
#include "dictionaries/DicPairs.h"
#include "engine/DictionaryEngine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// One table row: the bytes put on disk and the two columns expected back. left[i] and right[i]
// form one pair, so both lists must have the same length.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    QStringList left;
    QStringList right;
};

class DicPairsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DicPairsRead, GivesRowsAsStored) {
    testing_support::TempDir folder;
    const dicedit::PairsRead read = dicedit::readPairs(folder.write("d.dic", GetParam().bytes));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.pairs.left, GetParam().left);
    EXPECT_EQ(read.pairs.right, GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DicPairsRead,
    ::testing::Values(
        ReadCase{"FourLines", "a\r\n.-\r\ne\r\n.\r\n", {"a", "e"}, {".-", "."}},
        ReadCase{"LastLineWithoutEnd", "a\r\n.-\r\ne\r\n.", {"a", "e"}, {".-", "."}},
        ReadCase{"OddLineCount", "a\r\n.-\r\ne\r\n", {"a", "e"}, {".-", ""}},
        ReadCase{"ExtraEmptyLine", "a\r\n.-\r\n\r\n", {"a", ""}, {".-", ""}},
        ReadCase{"EmptyLineShiftsThePairs", "a\r\n\r\n.-\r\ne\r\n", {"a", ".-"}, {"", "e"}},
        ReadCase{"LfLineEnds", "a\n.-\ne\n.\n", {"a", "e"}, {".-", "."}},
        ReadCase{"CrLineEnds", "a\r.-\re\r.", {"a", "e"}, {".-", "."}},
        ReadCase{"MixedLineEnds", "a\r.-\nx\r\n", {"a", "x"}, {".-", ""}},
        ReadCase{"EmptyFile", "", {}, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& c) { return std::string(c.param.name); });

// Read, one pair added, written back: the file keeps the line ends it had; a file of one line
// or none gets CR LF.
TEST(DicPairsWrite, KeepsTheLineEndsTheFileHad) {
    struct Case {
        QByteArray bytes;
        QByteArray written;
    };
    testing_support::TempDir folder;
    for (const Case& c : {Case{"a\n.-\n", "a\n.-\nb\n-...\n"}, Case{"a\r\n.-", "a\r\n.-\r\nb\r\n-...\r\n"},
                          Case{"a\r.-\r", "a\r.-\rb\r-...\r"}, Case{"a\n.-\r\n", "a\n.-\nb\n-...\n"},
                          Case{"", "b\r\n-...\r\n"}}) {
        SCOPED_TRACE(c.bytes.toStdString());
        const QString file = folder.write("d.dic", c.bytes);
        dicedit::PairsRead read = dicedit::readPairs(file);
        ASSERT_TRUE(read.ok);
        read.pairs.left.append("b");
        read.pairs.right.append("-...");
        ASSERT_TRUE(dicedit::writePairs(file, read.pairs, read.encoding, read.lineEnd).ok);
        EXPECT_EQ(testing_support::readAll(file), c.written);
        engine::DictionaryEngine engine;
        engine.clear();
        EXPECT_EQ(engine.load(file), std::nullopt);
        EXPECT_EQ(engine.rightSides.last(), "-...");
    }
}

TEST(DicPairsWrite, KeepsTheCodePageWhileEveryCharacterFitsAndTheEngineLoadsIt) {
    testing_support::TempDir folder;
    const QString file = folder.write("cyr.dic", "\xe0\r\n.-\r\n");  // "а" in Windows-1251
    dicedit::PairsRead read = dicedit::readPairs(file);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.pairs.left, QStringList{"а"});

    read.pairs.left.append("б");
    read.pairs.right.append("-...");
    ASSERT_TRUE(dicedit::writePairs(file, read.pairs, read.encoding).ok);
    EXPECT_EQ(testing_support::readAll(file), QByteArray("\xe0\r\n.-\r\n\xe1\r\n-...\r\n"));

    // A character the code page lacks: the whole file goes to UTF-8 rather than lose it.
    read.pairs.left.append("✓");
    read.pairs.right.append("...-.-");
    const text::WriteResult written = dicedit::writePairs(file, read.pairs, read.encoding);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.encoding, text::Encoding::Utf8);
    EXPECT_EQ(dicedit::readPairs(file).pairs.left, (QStringList{"а", "б", "✓"}));

    engine::DictionaryEngine engine;
    engine.clear();
    EXPECT_EQ(engine.load(file), std::nullopt);
    EXPECT_EQ(engine.pairCount, 3);
}

}  // namespace
