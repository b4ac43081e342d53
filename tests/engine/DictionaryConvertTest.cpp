#include "engine/DictionaryEngine.h"
#include "engine/LiteralConversion.h"

#include <gtest/gtest.h>

namespace {

struct Pair {
    QString left, right;
};

// An engine holding `pairs` behind the empty entry 0, as a load leaves it.
engine::DictionaryEngine engineWith(const std::vector<Pair>& pairs) {
    engine::DictionaryEngine engine;
    engine.clear();
    engine.leftSides = {QString()};
    engine.rightSides = {QString()};
    for (const Pair& p : pairs) {
        engine.leftSides.append(p.left);
        engine.rightSides.append(p.right);
    }
    engine.pairCount = int16_t(pairs.size());
    return engine;
}

}  // namespace

TEST(DictionaryConvert, PairsApplyOneAfterAnotherInFileOrder) {
    struct Case {
        const char* name;
        std::vector<Pair> pairs;
        engine::PairDirection mode;
        QString text, expected;
    };
    const std::vector<Pair> shFirst{{"SH", "X"}, {"S", "Y"}, {"H", "Z"}};
    const std::vector<Pair> sFirst{{"S", "Y"}, {"SH", "X"}, {"H", "Z"}};
    const std::vector<Pair> chain{{"A", "B"}, {"B", "D"}};
    using enum engine::PairDirection;
    const Case cases[] = {
        {"earlier pair wins", shFirst, LeftToRight, "SHS", "XY"},
        {"a shorter pair listed first hides the longer", sFirst, LeftToRight, "SHS", "YZY"},
        {"mode 2 searches the right sides", shFirst, RightToLeft, "XY", "SHS"},
        {"replacements chain: A", chain, LeftToRight, "A", "D"},
        {"replacements chain: B", chain, LeftToRight, "B", "D"},
        {"replacements chain: AB", chain, LeftToRight, "AB", "DD"},
        {"whole match", {{"ABA", "X"}}, LeftToRight, "ABA", "X"},
        {"no overlapping matches", {{"ABA", "X"}}, LeftToRight, "ABABA", "XBA"},
        {"inserted text is not searched again", {{"A", "AA"}}, LeftToRight, "ABA", "AABAA"},
        {"mode 2 takes the first listed code", {{"E", "X"}, {"I", "XX"}}, RightToLeft, "XX", "EE"},
        {"empty search side does nothing", {{"", "Q"}}, LeftToRight, "AB", "AB"},
        {"empty left side deletes its right side in mode 2", {{"", "Q"}}, RightToLeft, "QAQBQ", "AB"},
        {"empty replacement deletes", {{"A", ""}}, LeftToRight, "BANANA", "BNN"},
        {"duplicate search side: only the first counts", {{"A", "B"}, {"A", "C"}}, LeftToRight, "AA", "BB"},
        {"lower-case text is not matched", {{"A", ".-"}}, LeftToRight, "a", "a"},
        {"empty text, mode 1", shFirst, LeftToRight, "", ""},
        {"empty text, mode 2", shFirst, RightToLeft, "", ""},
        {"no pairs", {}, LeftToRight, "SOS", "SOS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engineWith(c.pairs).convert(c.text, c.mode), c.expected);
    }
}

TEST(DictionaryConvert, OnlyPairsUpToThePairCountApply) {
    engine::DictionaryEngine engine = engineWith({{"A", "B"}, {"C", "D"}});
    engine.pairCount = 1;
    EXPECT_EQ(engine.convert("AC", engine::PairDirection::LeftToRight), "BC");
}

TEST(DictionaryConvert, ModeOutsideOneAndTwoRaises10003) {
    const engine::DictionaryEngine engine = engineWith({{"A", ".-"}});
    for (engine::PairDirection mode : {engine::PairDirection(0), engine::PairDirection(3)}) {
        SCOPED_TRACE(int(mode));
        try {
            (void)engine.convert("A", mode);
            ADD_FAILURE() << "no error raised";
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.info(), (ErrorInfo{10003, "Lexiport", "Invalid translation mode"}));
        }
    }
}

TEST(DictionaryConvert, ATextThatGrowsWithoutEndRaisesOutOfStringSpace) {
    // Each pair doubles the text: thirty of them would make a billion characters of one.
    const engine::DictionaryEngine engine = engineWith(std::vector<Pair>(30, Pair{"A", "AA"}));
    try {
        (void)engine.convert("A", engine::PairDirection::LeftToRight);
        ADD_FAILURE() << "no error raised";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.info(), (ErrorInfo{14, "Lexiport", "Out of string space"}));
    }
    EXPECT_EQ(engine.convert(QString(), engine::PairDirection::LeftToRight), QString()) << "the engine goes on working";
    // One replace-all that would make 33 characters of each of four million: refused before
    // anything is reserved.
    try {
        (void)engine::convertLiterally({"", "A"}, {"", QString(33, u'A')}, 1, QString(1 << 22, u'A'));
        ADD_FAILURE() << "no error raised by one replace-all per pair";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.info(), (ErrorInfo{14, "Lexiport", "Out of string space"}));
    }
}
