// A chain of plans, run as one automaton or scan by scan, whole or piece by piece from the
// states it passes through, gives what one replace-all per pair gives, plan after plan.
#include "DictionaryGenerator.h"
#include "engine/ConversionChain.h"
#include "engine/ConversionPass.h"
#include "engine/ConversionScan.h"
#include "engine/DictionaryEngine.h"
#include "engine/LiteralConversion.h"
#include "platform/text/TextCase.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace testing_dictionaries;

namespace {

using PlanList = std::vector<std::shared_ptr<const engine::ConversionPlan>>;

struct Chained {
    Dictionary first, second;
    engine::PairDirection firstMode = engine::PairDirection::LeftToRight;
    const QStringList& from(const Dictionary& d, engine::PairDirection mode) const { return mode == engine::PairDirection::LeftToRight ? d.left : d.right; }
    const QStringList& to(const Dictionary& d, engine::PairDirection mode) const { return mode == engine::PairDirection::LeftToRight ? d.right : d.left; }

    PlanList plans() const {
        return {std::make_shared<const engine::ConversionPlan>(from(first, firstMode), to(first, firstMode), first.count()),
                std::make_shared<const engine::ConversionPlan>(second.left, second.right, second.count())};
    }
    bool staysSmall(const QString& text) const {
        if (!testing_dictionaries::staysSmall(from(first, firstMode), to(first, firstMode), first.count(), text)) {
            return false;
        }
        return testing_dictionaries::staysSmall(second.left, second.right, second.count(), literal(text, true));
    }
    QString literal(const QString& text, bool firstOnly = false) const {
        const QString once = engine::convertLiterally(from(first, firstMode), to(first, firstMode), first.count(), text);
        return firstOnly ? once : engine::convertLiterally(second.left, second.right, second.count(), once);
    }
    std::string describe() const {
        return (testing_dictionaries::describe(first) + " mode " + QString::number(int(firstMode)) + " then " +
                testing_dictionaries::describe(second))
            .toStdString();
    }
};

// 67,108,864, passed as the limit to whole conversions, buffers and cursors alike.
constexpr qsizetype kLimit = qsizetype(1) << 26;

QString fedInPieces(const engine::ConversionChain& chain, const QString& text, std::vector<qsizetype> cuts,
                    std::vector<engine::ConversionChain::State>& states) {
    engine::CharBuffer out(kLimit);
    engine::ConversionChain::Cursor cursor(chain, chain.start(), kLimit);
    qsizetype at = 0;
    cuts.push_back(text.size());
    for (qsizetype cut : cuts) {
        cursor.feed(QStringView(text).sliced(at, cut - at), out);
        states.push_back(cursor.state());
        at = cut;
    }
    cursor.finish(out);
    EXPECT_EQ(cursor.state(), chain.start());
    return out.view().toString();
}

}  // namespace

TEST(ConversionChain, AutomatonAndScansGiveOneReplaceAllPerPairWholeAndPieceByPiece) {
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        Generator g(seed);
        const QString& alphabet = kAlphabets[seed % std::size(kAlphabets)];
        Chained c{g.dictionary(alphabet), g.dictionary(alphabet), engine::PairDirection(g.number(1, 2))};
        const PlanList plans = c.plans();
        const engine::ConversionChain automaton(plans);
        const engine::ConversionChain scans(plans, engine::ConversionChain::Automaton::Never);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + c.describe());
        for (int length : {0, 3, 40, 700, seed % 50 == 0 ? 70000 : 200}) {
            const QString text = g.text(c.first, alphabet, length);
            if (!c.staysSmall(text)) continue;
            const QString expected = c.literal(text);
            ASSERT_EQ(automaton.convert(text, kLimit), expected) << "text " << text.left(100).toStdString();
            ASSERT_EQ(scans.convert(text, kLimit), expected) << "text " << text.left(100).toStdString();

            // Cut anywhere, also inside matches: the same result, and the automaton passes
            // through the very states of the scans.
            std::vector<qsizetype> cuts;
            for (qsizetype at = g.number(0, 5); at < text.size(); at += g.number(1, length > 1000 ? 5000 : 9)) {
                cuts.push_back(at);
            }
            std::vector<engine::ConversionChain::State> automatonStates, scanStates;
            EXPECT_EQ(fedInPieces(automaton, text, cuts, automatonStates), expected);
            EXPECT_EQ(fedInPieces(scans, text, cuts, scanStates), expected);
            ASSERT_EQ(automatonStates, scanStates);
        }
    }
}

// The shipped dictionaries, both ways, with the prosign dictionary behind, as one automaton:
// texts written in them and their Morse code, with characters they do not know, cut into
// pieces of every size.
TEST(ConversionChain, DeliveredDictionariesAsOneAutomatonEqualTheirScans) {
    const QDir data(QDir(testing_support::sourceDir()).filePath("data"));
    engine::DictionaryEngine prosigns;
    prosigns.clear();
    ASSERT_EQ(prosigns.load(data.filePath("pros.dic")), std::nullopt);
    for (const QString& name : data.entryList({"*.dic"}, QDir::Files, QDir::Name)) {
        if (name == "pros.dic") continue;
        SCOPED_TRACE(name.toStdString());
        engine::DictionaryEngine engine;
        engine.clear();
        ASSERT_EQ(engine.load(data.filePath(name)), std::nullopt);
        Generator g(11);
        QString text;
        while (text.size() < 200000) {
            const int kind = g.number(0, 12);
            const QString side = engine.leftSides[g.number(1, engine.pairCount)];
            if (kind == 0) text += QStringLiteral("\n");
            else if (kind == 1) text += QStringLiteral("ab щ~ <sk> <AR>");
            else text += side + (kind == 2 ? QStringLiteral(" ") : QString());
        }
        const QString morse = engine::ConversionPass(engine, &prosigns, engine::PairDirection::LeftToRight).run(text);
        for (engine::PairDirection mode : {engine::PairDirection::LeftToRight, engine::PairDirection::RightToLeft}) {
            const QString& input = mode == engine::PairDirection::LeftToRight ? text : morse;
            const PlanList plans{engine.plan(mode), prosigns.plan(engine::PairDirection::LeftToRight)};
            const engine::ConversionChain automaton(plans);
            const engine::ConversionChain scans(plans, engine::ConversionChain::Automaton::Never);
            const QString upper = text::upperCased(input);
            const QString expected = engine::convertLiterally(
                prosigns.leftSides, prosigns.rightSides, prosigns.pairCount,
                engine::convertLiterally(mode == engine::PairDirection::LeftToRight ? engine.leftSides : engine.rightSides,
                                 mode == engine::PairDirection::LeftToRight ? engine.rightSides : engine.leftSides, engine.pairCount, upper));
            EXPECT_EQ(automaton.convert(upper, kLimit), expected) << "mode " << int(mode);
            EXPECT_EQ(scans.convert(upper, kLimit), expected) << "mode " << int(mode);
            std::vector<qsizetype> cuts;
            for (qsizetype at = 0; at < upper.size(); at += g.number(1, 40)) cuts.push_back(at);
            std::vector<engine::ConversionChain::State> automatonStates, scanStates;
            EXPECT_EQ(fedInPieces(automaton, upper, cuts, automatonStates), expected) << "mode " << int(mode);
            EXPECT_EQ(fedInPieces(scans, upper, cuts, scanStates), expected) << "mode " << int(mode);
            EXPECT_EQ(automatonStates, scanStates) << "mode " << int(mode);
        }
    }
}

// Search sides of tens of thousands of characters, some sharing a long start: the scans wait
// deep inside them across many pieces and go on from there.
TEST(ConversionChain, LongSidesAcrossPieces) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Generator g(seed);
        const QString unit = g.word(QStringLiteral("AB"), 1, 3);
        const QString longSide = unit.repeated(g.number(20000, 60000));
        Dictionary d;
        d.add(longSide + "C", "1");
        d.add(longSide + "D", "2");
        d.add(unit, "3");
        d.add(longSide.left(g.number(1, 40000)), "4");
        Chained c{d, Dictionary{}, engine::PairDirection::LeftToRight};
        const PlanList plans = c.plans();
        const engine::ConversionChain automaton(plans);
        const engine::ConversionChain scans(plans, engine::ConversionChain::Automaton::Never);
        QString text;
        for (int part = 0; part < 4; ++part) {
            text += g.number(0, 1) ? d.left[g.number(1, 2)] : unit.repeated(g.number(1, 30000));
            text += QStringLiteral("CDx").mid(g.number(0, 2), 1);
        }
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QString expected = c.literal(text);
        EXPECT_EQ(automaton.convert(text, kLimit), expected);
        EXPECT_EQ(scans.convert(text, kLimit), expected);
        std::vector<qsizetype> cuts;
        for (qsizetype at = 0; at < text.size(); at += g.number(1, 70000)) cuts.push_back(at);
        std::vector<engine::ConversionChain::State> automatonStates, scanStates;
        EXPECT_EQ(fedInPieces(automaton, text, cuts, automatonStates), expected);
        EXPECT_EQ(fedInPieces(scans, text, cuts, scanStates), expected);
        EXPECT_EQ(automatonStates, scanStates);
    }
}
