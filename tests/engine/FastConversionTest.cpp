// The engine converts with a ConversionPlan; convertLiterally, one replace-all per pair, is the
// reference it must equal on every dictionary and every text.
#include "engine/ConversionPlan.h"
#include "engine/LiteralConversion.h"
#include "engine/DictionaryEngine.h"
#include "support/TestSupport.h"
#include "support/ThreadsCannotStart.h"
#include "DictionaryGenerator.h"

#include <gtest/gtest.h>

#include <QDir>

#include <random>

using namespace testing_dictionaries;

namespace {

::testing::AssertionResult sameAsLiteral(const Dictionary& d, engine::PairDirection mode, const QString& text) {
    const QStringList& from = mode == engine::PairDirection::LeftToRight ? d.left : d.right;
    const QStringList& to = mode == engine::PairDirection::LeftToRight ? d.right : d.left;
    const QString expected = engine::convertLiterally(from, to, d.count(), text);
    const QString actual = engine::ConversionPlan(from, to, d.count()).convert(text);
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mode " << int(mode) << ", pairs " << describe(d).toStdString() << "\ntext     \""
                                         << text.left(200).toStdString() << "\"\nexpected \""
                                         << expected.left(200).toStdString() << "\"\nactual   \""
                                         << actual.left(200).toStdString() << "\"";
}

}  // namespace

TEST(FastConversion, EqualsOneReplaceAllPerPairOnGeneratedDictionaries) {
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        Generator g(seed);
        const QString& alphabet = kAlphabets[seed % std::size(kAlphabets)];
        const Dictionary d = g.dictionary(alphabet);
        // Long texts cross the pieces the scans are streamed in.
        const int lengths[] = {0, 1, 4, 12, 40, 150, seed % 40 == 0 ? 70000 : 600};
        for (int length : lengths) {
            const QString text = g.text(d, alphabet, length);
            for (engine::PairDirection mode : {engine::PairDirection::LeftToRight, engine::PairDirection::RightToLeft}) {
                ASSERT_TRUE(sameAsLiteral(d, mode, text)) << "seed " << seed;
            }
        }
    }
}

TEST(FastConversion, EqualsOneReplaceAllPerPairOnCodeTables) {
    for (unsigned seed = 1; seed <= 800; ++seed) {
        Generator g(seed);
        const Dictionary d = g.morseLike();
        const QString plain = g.text(d, QStringLiteral("ABCDEFZ "), seed % 20 == 0 ? 50000 : 300);
        const QString coded = engine::convertLiterally(d.left, d.right, d.count(), plain);
        ASSERT_TRUE(sameAsLiteral(d, engine::PairDirection::LeftToRight, plain)) << "seed " << seed;
        ASSERT_TRUE(sameAsLiteral(d, engine::PairDirection::RightToLeft, coded)) << "seed " << seed;
        // Codes cut apart: the text starts or ends inside a code.
        ASSERT_TRUE(sameAsLiteral(d, engine::PairDirection::RightToLeft, coded.mid(g.number(0, 5), coded.size() - g.number(0, 5)))) << "seed " << seed;
    }
}

TEST(FastConversion, ChainedPlansEqualConvertingWithEachInTurn) {
    for (unsigned seed = 1; seed <= 600; ++seed) {
        Generator g(seed);
        const QString& alphabet = kAlphabets[seed % std::size(kAlphabets)];
        const Dictionary first = g.dictionary(alphabet);
        const Dictionary second = g.dictionary(alphabet);
        const QString text = g.text(first, alphabet, seed % 30 == 0 ? 40000 : 200);

        const QString expected = engine::convertLiterally(second.left, second.right, second.count(),
                                                  engine::convertLiterally(first.left, first.right, first.count(), text));
        const engine::ConversionPlan a(first.left, first.right, first.count());
        const engine::ConversionPlan b(second.left, second.right, second.count());
        for (std::size_t threads : {1, 3}) {
            SCOPED_TRACE(describe(first).toStdString() + " then " + describe(second).toStdString());
            QString whole;
            engine::ConversionStream::run({&a, &b}, text, [&](QStringView piece) { whole += piece; }, threads);
            ASSERT_EQ(whole, expected) << "seed " << seed << ", " << threads << " threads, whole input";

            // The input in pieces of up to 50 characters (3000 for the long texts), every character
            // taken as possible.
            QString pieced;
            qsizetype fed = 0;
            const engine::ConversionStream::Source source = [&](QString& piece) {
                piece = text.mid(fed, g.number(1, text.size() > 1000 ? 3000 : 50));
                fed += piece.size();
                return fed < text.size();
            };
            engine::ConversionStream::run({&a, &b}, [](char16_t) { return true; }, source,
                                  [&](QStringView piece) { pieced += piece; }, threads);
            ASSERT_EQ(pieced, expected) << "seed " << seed << ", " << threads << " threads, in pieces";
        }
    }
}

// The delivered dictionaries, both ways and followed by the prosign dictionary, on long texts
// made of their own sides, lower-case letters and characters they do not list.
TEST(FastConversion, EqualsOneReplaceAllPerPairWithTheDeliveredDictionaries) {
    const QDir data(QDir(testing_support::sourceDir()).filePath("data"));
    const QStringList files = data.entryList({"*.dic"}, QDir::Files, QDir::Name);
    ASSERT_TRUE(files.contains("pros.dic")) << data.path().toStdString();
    engine::DictionaryEngine prosigns;
    prosigns.clear();
    ASSERT_EQ(prosigns.load(data.filePath("pros.dic")), std::nullopt);

    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        engine::DictionaryEngine engine;
        engine.clear();
        ASSERT_EQ(engine.load(data.filePath(name)), std::nullopt);
        Dictionary d;
        d.left = engine.leftSides;
        d.right = engine.rightSides;

        Generator g(7);
        QString text;
        while (text.size() < 120000) {
            const int kind = g.number(0, 9);
            if (kind == 0) text += QStringLiteral("\n");
            else if (kind == 1) text += QStringLiteral("ab щ~ ");
            else text += d.left[g.number(1, d.count())] + (kind == 2 ? QStringLiteral(" ") : QString());
        }
        const QString coded = engine::convertLiterally(d.left, d.right, d.count(), text);
        EXPECT_EQ(engine.convert(text, engine::PairDirection::LeftToRight), coded);
        EXPECT_EQ(engine.convert(coded, engine::PairDirection::RightToLeft), engine::convertLiterally(d.right, d.left, d.count(), coded));
        EXPECT_EQ(prosigns.convert(coded, engine::PairDirection::LeftToRight),
                  engine::convertLiterally(prosigns.leftSides, prosigns.rightSides, prosigns.pairCount, coded));
    }
}

TEST(FastConversion, EngineFollowsChangesOfItsTablesBetweenConversions) {
    engine::DictionaryEngine engine;
    engine.clear();
    engine.leftSides = {"", "A", "B"};
    engine.rightSides = {"", "B", "C"};
    engine.pairCount = 2;
    EXPECT_EQ(engine.convert("AB", engine::PairDirection::LeftToRight), "CC");
    EXPECT_EQ(engine.convert("CC", engine::PairDirection::RightToLeft), "BB");

    engine.rightSides[1] = "X";
    EXPECT_EQ(engine.convert("AB", engine::PairDirection::LeftToRight), "XC");
    engine.pairCount = 1;
    EXPECT_EQ(engine.convert("AB", engine::PairDirection::LeftToRight), "XB");
    engine.leftSides.removeLast();
    engine.pairCount = 2;
    EXPECT_EQ(engine.convert("AB", engine::PairDirection::LeftToRight), "XB") << "a pair count past the tables visits what is there";
}

// When no thread can be started (memory has run short), the calling thread runs the whole pass.
TEST(FastConversion, ThreadsThatCannotStartLeaveThePassToTheCallingThread) {
    Generator g(7);
    const QString& alphabet = kAlphabets[0];
    const Dictionary first = g.dictionary(alphabet);
    const Dictionary second = g.dictionary(alphabet);
    const QString text = g.text(first, alphabet, 5000);
    const QString expected = engine::convertLiterally(second.left, second.right, second.count(),
                                              engine::convertLiterally(first.left, first.right, first.count(), text));
    const engine::ConversionPlan a(first.left, first.right, first.count());
    const engine::ConversionPlan b(second.left, second.right, second.count());
    QString whole;
    {
        const testing_support::ThreadsCannotStart noThreads;
        engine::ConversionStream::run({&a, &b}, text, [&](QStringView piece) { whole += piece; }, 3);
    }
    EXPECT_EQ(whole, expected);
}
