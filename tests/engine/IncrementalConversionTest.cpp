// The incremental conversion after any edit holds exactly what converting the whole new text
// gives, and the edit it reports turns the old output into the new one.
#include "DictionaryGenerator.h"
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/IncrementalConversion.h"
#include "engine/LiteralConversion.h"
#include "platform/text/TextCase.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>

using namespace testing_dictionaries;

namespace {

DictionaryEngine engineOf(const Dictionary& d) {
    DictionaryEngine engine;
    engine.clear();
    engine.leftSides = d.left;
    engine.rightSides = d.right;
    engine.pairCount = d.count();
    return engine;
}

// Letters that upper-casing lengthens (ß, the ligature ﬁ) or that need two UTF-16 units.
const QString kTextExtras = QStringLiteral("abß\uFB01\U00010428\n");

class EditMaker {
public:
    EditMaker(Generator& g, const Dictionary& d, const QString& alphabet) : g_(g), d_(d), alphabet_(alphabet) {}

    QString text(int length) {
        QString s = g_.text(d_, alphabet_, length);
        for (qsizetype i = 0; i < s.size(); i += g_.number(1, 40)) s.insert(i, kTextExtras[g_.number(0, 5)]);
        return s;
    }

    // An insertion, a deletion or a replacement: at a random place, inside an occurrence of a
    // side, or across a line end; now and then a long one.
    TextEdit edit(const QString& input) {
        const qsizetype n = input.size();
        qsizetype at = g_.number(0, int(n));
        const int where = g_.number(0, 9);
        if (where < 3 && d_.count() > 0) {
            const QString& side =
                g_.number(0, 1) ? d_.left[g_.number(1, d_.count())] : d_.right[g_.number(1, d_.count())];
            const qsizetype found = side.isEmpty() ? -1 : input.indexOf(side, g_.number(0, int(n)));
            if (found >= 0) at = found + g_.number(0, int(side.size()));
        } else if (where == 3) {
            const qsizetype line = input.indexOf(u'\n', at);
            if (line >= 0) at = std::max<qsizetype>(0, line - g_.number(0, 3));
        }
        at = std::min(at, n);
        const int kind = g_.number(0, 2);
        qsizetype removed = 0;
        if (kind != 0) {
            removed = std::min<qsizetype>(n - at, g_.number(0, 9) == 0 ? g_.number(0, 6000) : g_.number(1, 8));
        }
        QString inserted;
        if (kind != 1) {
            inserted = g_.number(0, 9) == 0 ? text(g_.number(100, 5000)) : text(g_.number(1, 6)).left(g_.number(1, 6));
        }
        return {at, removed, inserted};
    }

private:
    Generator& g_;
    const Dictionary& d_;
    const QString& alphabet_;
};

// Equal texts, or where they part.
::testing::AssertionResult sameText(const QString& actual, const QString& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    const auto around = [&](const QString& s) {
        QString codes;
        for (qsizetype i = std::max<qsizetype>(0, at - 8); i < std::min(s.size(), at + 8); ++i) {
            codes += QString::number(s[i].unicode(), 16) + (i == at ? QStringLiteral("* ") : QStringLiteral(" "));
        }
        return codes.toStdString();
    };
    return ::testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size()
                                         << ", first difference at " << at << "\nactual   " << around(actual)
                                         << "\nexpected " << around(expected);
}

std::optional<QString> wholePass(const ConversionPass& pass, const QString& text) {
    try {
        return pass.run(text);
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.info().number, 14);
        return std::nullopt;
    }
}

}  // namespace

TEST(IncrementalConversion, EveryEditGivesWhatConvertingTheWholeTextGives) {
    for (unsigned seed = 1; seed <= 240; ++seed) {
        Generator g(seed);
        const QString& alphabet = kAlphabets[seed % std::size(kAlphabets)];
        Dictionary d = g.dictionary(alphabet);
        // Now and then a side long enough to have a scan of its own.
        if (seed % 5 == 0) d.add(g.word(alphabet, 300, 900), g.word(alphabet, 0, 3));
        const Dictionary p = g.dictionary(alphabet);
        const auto mode = int16_t(g.number(1, 2));
        const DictionaryEngine dictionary = engineOf(d);
        const DictionaryEngine prosigns = engineOf(p);
        const bool withProsigns = seed % 3 != 0;
        const ConversionPass pass(dictionary, withProsigns ? &prosigns : nullptr, mode);
        // Small texts also against one replace-all per pair; long ones cross many checkpoints.
        const bool small = seed % 4 == 0;
        EditMaker maker(g, d, alphabet);
        QString text = maker.text(small ? 60 : 3 * int(IncrementalConversion::kCheckpointSpacing));
        const QStringList& from = mode == 1 ? d.left : d.right;
        const QStringList& to = mode == 1 ? d.right : d.left;
        if (!staysSmall(from, to, d.count(), text::upperCased(text), 200000)) continue;
        // Every other seed without the automaton: the scans alone.
        std::vector<std::shared_ptr<const ConversionPlan>> plans{dictionary.plan(mode)};
        if (withProsigns) plans.push_back(prosigns.plan(1));
        IncrementalConversion live = seed % 2 ? IncrementalConversion(pass)
                                              : IncrementalConversion(std::make_shared<ConversionChain>(
                                                    plans, ConversionChain::Automaton::Never));
        SCOPED_TRACE("seed " + std::to_string(seed) + ", mode " + std::to_string(mode) + ": " +
                     describe(d).toStdString() + (withProsigns ? " then " + describe(p).toStdString() : std::string()));
        const std::optional<QString> first = wholePass(pass, text);
        if (!first) continue;
        live.reset(text);
        ASSERT_TRUE(sameText(live.output(), *first));

        for (int step = 0; step < 40; ++step) {
            const TextEdit edit = maker.edit(live.input());
            SCOPED_TRACE("edit " + std::to_string(step) + " at " + std::to_string(edit.position) + ", " +
                         std::to_string(edit.removed) + " removed, \"" + edit.inserted.left(20).toStdString() + "\"");
            QString edited = live.input();
            edit.applyTo(edited);
            if (!staysSmall(from, to, d.count(), text::upperCased(edited), 200000)) break;
            const std::optional<QString> expected = wholePass(pass, edited);
            const QString before = live.output();
            if (!expected) {
                EXPECT_THROW(live.apply(edit), RaisedError);
                ASSERT_EQ(live.output(), before) << "a failed edit keeps the output";
                continue;
            }
            const TextEdit change = live.apply(edit);
            ASSERT_EQ(live.input(), edited);
            ASSERT_TRUE(sameText(live.output(), *expected));
            QString patched = before;
            change.applyTo(patched);
            ASSERT_TRUE(sameText(patched, *expected)) << "the reported edit of the output";
            if (small && edited.size() < 400) {
                const QString once = convertLiterally(from, to, d.count(), text::upperCased(edited));
                ASSERT_TRUE(
                    sameText(live.output(), withProsigns ? convertLiterally(p.left, p.right, p.count(), once) : once));
            }
        }
    }
}

// The shipped dictionaries: typing, deleting and pasting anywhere in a long text and in its
// Morse code.
TEST(IncrementalConversion, EditsWithTheDeliveredDictionaries) {
    const QDir data(QDir(testing_support::sourceDir()).filePath("data"));
    DictionaryEngine prosigns;
    prosigns.clear();
    ASSERT_EQ(prosigns.load(data.filePath("pros.dic")), std::nullopt);
    DictionaryEngine engine;
    engine.clear();
    ASSERT_EQ(engine.load(data.filePath("RuEnT.dic")), std::nullopt);
    Generator g(5);
    QString text;
    while (text.size() < 60000) {
        text += g.number(0, 9) == 0 ? QStringLiteral("\n") : engine.leftSides[g.number(1, engine.pairCount)].toLower();
        if (g.number(0, 3) == 0) text += u' ';
    }
    for (int16_t mode : {int16_t(1), int16_t(2)}) {
        SCOPED_TRACE(mode);
        const ConversionPass pass(engine, &prosigns, mode);
        IncrementalConversion live(pass);
        live.reset(mode == 1 ? text : ConversionPass(engine, &prosigns, 1).run(text));
        for (int step = 0; step < 150; ++step) {
            const qsizetype at = g.number(0, int(live.input().size()));
            const QString typed = mode == 1 ? QStringLiteral("e") : QStringLiteral(".");
            const QString pasted = live.input().mid(g.number(0, int(live.input().size())), 1000);
            const TextEdit edits[] = {{at, 0, typed},
                                      {at, std::min<qsizetype>(1, live.input().size() - at), {}},
                                      {at, std::min<qsizetype>(3, live.input().size() - at), pasted}};
            const TextEdit& edit = edits[step % 3];
            const QString before = live.output();
            const TextEdit change = live.apply(edit);
            ASSERT_TRUE(sameText(live.output(), pass.run(live.input()))) << "step " << step;
            QString patched = before;
            change.applyTo(patched);
            ASSERT_TRUE(sameText(patched, live.output()));
            // The written forms' steps around the plans keep no checkpoints yet: with them every
            // edit runs the whole pass, exactly but not near itself only.
            if (!pass.takesWrittenForms()) {
                EXPECT_LT(live.lastConverted(), 5 * IncrementalConversion::kCheckpointSpacing + 1000)
                    << "an edit converts only near itself";
            }
        }
    }
}

TEST(IncrementalConversion, AnEditWhoseOutputWouldGrowWithoutEndKeepsTheOldTexts) {
    Dictionary doubling;
    for (int i = 0; i < 30; ++i) doubling.add("A", "AA");
    const DictionaryEngine engine = engineOf(doubling);
    IncrementalConversion live{ConversionPass(engine, nullptr, 1)};
    live.reset("bbb");
    try {
        live.apply({1, 1, "a"});
        ADD_FAILURE() << "no error raised";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.info(), (ErrorInfo{14, "Lexiport", "Out of string space"}));
    }
    EXPECT_EQ(live.input(), "bbb");
    EXPECT_EQ(live.output(), "BBB");
    EXPECT_EQ(live.apply({3, 0, "c"}), (TextEdit{3, 0, "C"})) << "it goes on working";
    EXPECT_THROW(live.apply({5, 0, "c"}), std::out_of_range);
}
