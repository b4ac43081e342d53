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

// ok is asserted first because the columns mean nothing after a failed read. Both columns are
// compared whole, so a missing or extra row fails too.
TEST_P(DicPairsRead, GivesRowsAsStored) {
    testing_support::TempDir folder;
    const dicedit::PairsRead read = dicedit::ReadPairs(folder.write("d.dic", GetParam().bytes));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.pairs.left, GetParam().left);
    EXPECT_EQ(read.pairs.right, GetParam().right);
}

// Lines are taken two at a time, left then right, and an empty line counts as a line.
// EmptyLineShiftsThePairs has the lines a, nothing, .-, e, which give the pairs (a, nothing) and
// (.-, e). A left line without a partner gets an empty right side.
INSTANTIATE_TEST_SUITE_P(
    Files, DicPairsRead,
    ::testing::Values(
        ReadCase{"FourLines", "a\r\n.-\r\ne\r\n.\r\n", {"a", "e"}, {".-", "."}},
        ReadCase{"LastLineWithoutEnd", "a\r\n.-\r\ne\r\n.", {"a", "e"}, {".-", "."}},
        ReadCase{"OddLineCount", "a\r\n.-\r\ne\r\n", {"a", "e"}, {".-", ""}},
        ReadCase{"ExtraEmptyLine", "a\r\n.-\r\n\r\n", {"a", ""}, {".-", ""}},
        ReadCase{"EmptyLineShiftsThePairs", "a\r\n\r\n.-\r\ne\r\n", {"a", ".-"}, {"", "e"}},
        ReadCase{"LoneCrEndsALineLoneLfDoesNot", "a\r.-\nx\r\n", {"a"}, {".-\nx"}},
        ReadCase{"EmptyFile", "", {}, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& c) { return std::string(c.param.name); });

TEST(DicPairsWrite, KeepsTheCodePageWhileEveryCharacterFitsAndTheEngineLoadsIt) {
    testing_support::TempDir folder;
    const QString file = folder.write("cyr.dic", "\xe0\r\n.-\r\n");  // "а" in Windows-1251
    dicedit::PairsRead read = dicedit::ReadPairs(file);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.pairs.left, QStringList{"а"});

    read.pairs.left.append("б");
    read.pairs.right.append("-...");
    ASSERT_TRUE(dicedit::WritePairs(file, read.pairs, read.encoding).ok);
    // "б" is the single byte 0xE1 in Windows-1251, so the old row keeps its byte and the new one
    // is added in the same code page.
    EXPECT_EQ(testing_support::readAll(file), QByteArray("\xe0\r\n.-\r\n\xe1\r\n-...\r\n"));

    // A character the code page lacks: the whole file goes to UTF-8 rather than lose it.
    read.pairs.left.append("✓");
    read.pairs.right.append("...-.-");
    const text::WriteResult written = dicedit::WritePairs(file, read.pairs, read.encoding);
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.encoding, text::Encoding::Utf8);
    // ReadPairs gets only the path, so it has to recognise the new encoding from the file itself.
    EXPECT_EQ(dicedit::ReadPairs(file).pairs.left, (QStringList{"а", "б", "✓"}));

    DictionaryEngine engine;
    engine.clear();
    EXPECT_EQ(engine.load(file), std::nullopt);
    EXPECT_EQ(engine.pairCount, 3);
}

}  // namespace
