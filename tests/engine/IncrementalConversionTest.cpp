// The incremental conversion after any edit holds exactly what converting the whole new text
// gives, and the edit it reports turns the old output into the new one.
#include "DictionaryGenerator.h"
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/IncrementalConversion.h"
#include "engine/IncrementalStages.h"
#include "engine/MorseForms.h"
#include "engine/LiteralConversion.h"
#include "platform/text/TextCase.h"
#include "platform/ui/PaneText.h"
#include "support/ShippedPass.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>

using namespace testing_dictionaries;

namespace {

engine::DictionaryEngine engineOf(const Dictionary& d) {
    engine::DictionaryEngine engine;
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
    engine::TextEdit edit(const QString& input) {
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

std::optional<QString> wholePass(const engine::ConversionPass& pass, const QString& text) {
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
        const auto mode = engine::PairDirection(g.number(1, 2));
        const engine::DictionaryEngine dictionary = engineOf(d);
        const engine::DictionaryEngine prosigns = engineOf(p);
        const bool withProsigns = seed % 3 != 0;
        const engine::ConversionPass pass(dictionary, withProsigns ? &prosigns : nullptr, mode);
        // Small texts also against one replace-all per pair; long ones cross many checkpoints.
        const bool small = seed % 4 == 0;
        EditMaker maker(g, d, alphabet);
        QString text = maker.text(small ? 60 : 3 * int(engine::IncrementalConversion::kCheckpointSpacing));
        const QStringList& from = mode == engine::PairDirection::LeftToRight ? d.left : d.right;
        const QStringList& to = mode == engine::PairDirection::LeftToRight ? d.right : d.left;
        if (!staysSmall(from, to, d.count(), text::upperCased(text), 200000)) continue;
        // Every other seed without the automaton: the scans alone.
        std::vector<std::shared_ptr<const engine::ConversionPlan>> plans{dictionary.plan(mode)};
        if (withProsigns) plans.push_back(prosigns.plan(engine::PairDirection::LeftToRight));
        engine::IncrementalConversion live = seed % 2 ? engine::IncrementalConversion(pass)
                                              : engine::IncrementalConversion(std::make_shared<engine::ConversionChain>(
                                                    plans, engine::ConversionChain::Automaton::Never));
        SCOPED_TRACE("seed " + std::to_string(seed) + ", mode " + std::to_string(int(mode)) + ": " +
                     describe(d).toStdString() + (withProsigns ? " then " + describe(p).toStdString() : std::string()));
        const std::optional<QString> first = wholePass(pass, text);
        if (!first) continue;
        live.reset(text);
        ASSERT_TRUE(sameText(live.output(), *first));

        for (int step = 0; step < 40; ++step) {
            const engine::TextEdit edit = maker.edit(live.input());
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
            const engine::TextEdit change = live.apply(edit);
            ASSERT_EQ(live.input(), edited);
            ASSERT_TRUE(sameText(live.output(), *expected));
            QString patched = before;
            change.applyTo(patched);
            ASSERT_TRUE(sameText(patched, *expected)) << "the reported edit of the output";
            if (small && edited.size() < 400) {
                const QString once = engine::convertLiterally(from, to, d.count(), text::upperCased(edited));
                ASSERT_TRUE(
                    sameText(live.output(), withProsigns ? engine::convertLiterally(p.left, p.right, p.count(), once) : once));
            }
        }
    }
}

// The shipped dictionaries, with the written forms of Morse: typing, deleting, pasting and
// joining lines anywhere in a long text and in its Morse code, as the window converts them (the
// pane's read-back between the dictionary and the prosigns), also in one long line.
TEST(IncrementalConversion, EditsWithTheDeliveredDictionaries) {
    const ShippedPass shipped(QStringLiteral("RuEnT.dic"));
    struct Case {
        const char* name;
        engine::PairDirection mode;
        engine::morse::Layout layout;
        bool readBack;
        bool oneLine;
        bool local;  // an edit converts only near itself
    };
    const Case cases[] = {
        {"text to Morse", engine::PairDirection::LeftToRight, engine::morse::Layout::Spaced, false, false, true},
        {"Morse to text", engine::PairDirection::RightToLeft, engine::morse::Layout::Spaced, false, false, true},
        {"text to Morse, read back", engine::PairDirection::LeftToRight, engine::morse::Layout::Spaced, true, false, true},
        {"text to compact Morse, read back", engine::PairDirection::LeftToRight, engine::morse::Layout::Compact, true, false, true},
        {"Morse to text, read back", engine::PairDirection::RightToLeft, engine::morse::Layout::Spaced, true, false, true},
        {"one line of text to Morse, read back", engine::PairDirection::LeftToRight, engine::morse::Layout::Spaced, true, true, true},
        // The form of a line of Morse depends on all of it: its edits convert the whole line.
        {"one line of Morse to text, read back", engine::PairDirection::RightToLeft, engine::morse::Layout::Spaced, true, true, false},
    };
    // What a pane may hold besides letters and spaces: line ends of all kinds, no-break spaces
    // and line separators (which the read-back turns into spaces and line ends), a character
    // with no code, a prosign and a code in their written forms.
    const QString extras[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\u00A0"),
                              QStringLiteral("\u2028"), QStringLiteral("#"), QStringLiteral("<SK>"),
                              QStringLiteral("<\u00B7\u2013\u00B7\u2013>")};
    const engine::DictionaryEngine& engine = shipped.dictionary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Generator g(5);
        QString text;
        while (text.size() < 60000) {
            text += g.number(0, 9) == 0 ? extras[g.number(0, int(std::size(extras)) - 1)]
                                        : engine.leftSides[g.number(1, engine.pairCount)].toLower();
            if (g.number(0, 3) == 0) text += u' ';
        }
        if (c.oneLine) text.remove(u'\n').remove(u'\r').remove(QChar(0x2028));
        engine::ConversionPass pass = shipped.pass(c.mode, c.layout);
        if (c.readBack) pass.setReadBackBetweenPasses(pane::readBack);
        ASSERT_TRUE(pass.takesWrittenForms());
        engine::IncrementalConversion live(pass);
        ASSERT_TRUE(live.followsEdits());
        live.reset(c.mode == engine::PairDirection::LeftToRight ? text : shipped.pass(engine::PairDirection::LeftToRight, c.layout).run(text));
        ASSERT_TRUE(sameText(live.output(), pass.run(live.input())));
        const QString typed = c.mode == engine::PairDirection::LeftToRight ? QStringLiteral("e") : QStringLiteral(".");
        for (int step = 0; step < 150; ++step) {
            const qsizetype size = live.input().size();
            const qsizetype at = g.number(0, int(size));
            const QString pasted = live.input().mid(g.number(0, int(size)), 1000);
            const qsizetype lineEnd = live.input().indexOf(u'\n', at);
            const qsizetype join = lineEnd > 0 ? lineEnd - 1 : at;
            const engine::TextEdit edits[] = {{at, 0, typed},
                                      {at, std::min<qsizetype>(1, size - at), {}},
                                      {at, std::min<qsizetype>(3, size - at), pasted},
                                      {join, std::min<qsizetype>(2, size - join), typed}};
            const engine::TextEdit& edit = edits[step % std::size(edits)];
            const QString before = live.output();
            const engine::TextEdit change = live.apply(edit);
            ASSERT_TRUE(sameText(live.output(), pass.run(live.input()))) << "step " << step;
            QString patched = before;
            change.applyTo(patched);
            ASSERT_TRUE(sameText(patched, live.output()));
            if (c.local) {
                EXPECT_LT(live.lastConverted(), 5 * engine::IncrementalConversion::kCheckpointSpacing + 1000)
                    << "an edit converts only near itself, step " << step;
            }
        }
    }
}

// Morse written as the plans give it: the prosign pass and the writing step stand for the
// output before them until an edit brings in what they change, and each edit still gives what
// the whole pass gives.
TEST(IncrementalConversion, StepsThatLeaveTheirInputAsItIsFollowEveryEdit) {
    const ShippedPass shipped(QStringLiteral("International.dic"));
    engine::ConversionPass pass = shipped.pass(engine::PairDirection::LeftToRight);
    pass.setReadBackBetweenPasses(pane::readBack);
    QString text;
    for (int i = 0; i < 3000; ++i) text += i % 7 ? QStringLiteral("sos ") : QStringLiteral("cq de\n");
    const std::vector<std::vector<engine::TextEdit>> runs = {
        // plain Morse, written as it is; a character with no code gets its gap; back to plain
        // Morse; a no-break space that the read-back makes a space; a prosign
        {{10, 0, "e"}, {10, 1, {}}, {20, 0, "#"}, {21, 0, "e#"}, {20, 3, {}}, {5000, 4, "\u00A0"}, {0, 0, "<sk> s"}},
        {{0, 0, "<sk> s"}, {3, 0, "e"}, {40, 0, "#"}},
    };
    for (const std::vector<engine::TextEdit>& edits : runs) {
        engine::IncrementalConversion live(pass);
        live.reset(text);
        ASSERT_EQ(live.output(), pass.run(text));
        for (const engine::TextEdit& edit : edits) {
            SCOPED_TRACE(edit.inserted.toStdString() + " at " + std::to_string(edit.position));
            QString patched = live.output();
            live.apply(edit).applyTo(patched);
            EXPECT_TRUE(sameText(live.output(), pass.run(live.input())));
            EXPECT_TRUE(sameText(patched, live.output()));
        }
    }
}

// A read-back that gives more or fewer characters than it reads cannot be followed piece by
// piece: the whole pass runs on every edit, with the same result.
TEST(IncrementalConversion, AReadBackThatChangesTheLengthRunsTheWholePass) {
    const ShippedPass shipped(QStringLiteral("International.dic"));
    engine::ConversionPass pass = shipped.pass(engine::PairDirection::LeftToRight);
    pass.setReadBackBetweenPasses([](const QString& text) { return QString(text).replace(u'\u00A0', QString()); });
    engine::IncrementalConversion live(pass);
    EXPECT_FALSE(live.followsEdits());
    live.reset(QStringLiteral("sos\u00A0sos"));
    live.apply({3, 0, QStringLiteral("\u00A0e")});
    EXPECT_EQ(live.output(), pass.run(QStringLiteral("sos\u00A0e\u00A0sos")));
}

// The growth in the dictionary, or in the prosigns read back after a dictionary step that has
// already taken the edit: both are taken back.
TEST(IncrementalConversion, AnEditWhoseOutputWouldGrowWithoutEndKeepsTheOldTexts) {
    Dictionary doubling;
    for (int i = 0; i < 30; ++i) doubling.add("A", "AA");
    Dictionary cToA;
    cToA.add("C", "A");
    const engine::DictionaryEngine growing = engineOf(doubling);
    const engine::DictionaryEngine first = engineOf(cToA);
    struct Case {
        const char* name;
        const engine::DictionaryEngine& dictionary;
        const engine::DictionaryEngine* prosigns;
        const char* grows;
    };
    const Case cases[] = {{"in the dictionary", growing, nullptr, "a"}, {"in the prosigns", first, &growing, "c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ConversionPass pass(c.dictionary, c.prosigns, engine::PairDirection::LeftToRight);
        if (c.prosigns) pass.setReadBackBetweenPasses(pane::readBack);
        engine::IncrementalConversion live{pass};
        live.reset("bbb");
        try {
            live.apply({1, 1, c.grows});
            ADD_FAILURE() << "no error raised";
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.info(), (ErrorInfo{14, "Lexiport", "Out of string space"}));
        }
        EXPECT_EQ(live.input(), "bbb");
        EXPECT_EQ(live.output(), "BBB");
        EXPECT_EQ(live.apply({3, 0, "d"}), (engine::TextEdit{3, 0, "D"})) << "it goes on working";
        EXPECT_EQ(live.apply({0, 1, "d"}), (engine::TextEdit{0, 1, "D"}));
        EXPECT_THROW(live.apply({5, 0, "d"}), std::out_of_range);
    }
}

// One long line of Morse in the spaced form, read back to text: typing in a word gap reads
// again only the pieces around it, and edits that change how the whole line reads (two
// elements together make it compact, a letter makes it other text, a line break parts it) and
// their undoing give what the whole pass gives, wherever they fall among its pieces.
TEST(IncrementalConversion, EditsOfALongLineOfMorseReadOnlyWhatTheyChange) {
    const ShippedPass shipped(QStringLiteral("RuEnT.dic"));
    const QStringList words = QStringLiteral("cq de the quick brown fox jumps over lazy dog 73 ok").split(u' ');
    Generator g(11);
    QString text;
    while (text.size() < 20000) text += words[g.number(0, int(words.size()) - 1)] + u' ';
    engine::ConversionPass pass = shipped.pass(engine::PairDirection::RightToLeft, engine::morse::Layout::Spaced);
    pass.setReadBackBetweenPasses(pane::readBack);
    engine::IncrementalConversion live(pass);
    live.reset(shipped.pass(engine::PairDirection::LeftToRight, engine::morse::Layout::Spaced).run(text));
    ASSERT_FALSE(live.input().contains(u'\n'));
    ASSERT_TRUE(engine::morse::Reading::readsInPieces(live.input())) << "plain Morse in the spaced form";
    ASSERT_GT(live.input().size(), 20 * engine::LineStep::kPieceLength);
    // Right at the first cuts between pieces (where a character begins after a gap, a piece
    // length on): a character joined across a cut, a gap that starts a piece.
    std::vector<qsizetype> cuts;
    for (qsizetype start = 0, at = engine::LineStep::kPieceLength; cuts.size() < 4 && at < live.input().size(); ++at) {
        if (at - start >= engine::LineStep::kPieceLength && engine::morse::Reading::isPieceStart(live.input(), at)) {
            cuts.push_back(at);
            start = at;
        }
    }
    ASSERT_EQ(cuts.size(), 4u);
    for (const qsizetype cut : cuts) {
        for (const engine::TextEdit& edit : {engine::TextEdit{cut - 1, 0, QStringLiteral(".")},
                                             engine::TextEdit{cut, 0, QStringLiteral(" ")},
                                             engine::TextEdit{cut, 1, {}}}) {
            const QString removed = live.input().mid(edit.position, edit.removed);
            const QString before = live.output();
            live.apply(edit);
            ASSERT_TRUE(sameText(live.output(), pass.run(live.input()))) << "at " << edit.position;
            live.apply({edit.position, edit.inserted.size(), removed});
            ASSERT_TRUE(sameText(live.output(), before)) << "at " << edit.position << ", taken back";
        }
    }
    for (int step = 0; step < 120; ++step) {
        const QString& input = live.input();
        const qsizetype size = input.size();
        const qsizetype at = g.number(0, int(size));
        const qsizetype inGap = input.indexOf(QStringLiteral("       "), at);
        struct Case {
            engine::TextEdit edit;
            bool local;
        };
        const Case cases[] = {
            {{inGap < 0 ? size : inGap + 3, 0, QStringLiteral(". -")}, true},
            {{at, std::min<qsizetype>(4, size - at), QStringLiteral("   ")}, false},
            {{at, 0, QStringLiteral(".")}, false},
            {{at, std::min<qsizetype>(1, size - at), {}}, false},
            {{at, 0, QStringLiteral("x")}, false},
            {{at, 0, QStringLiteral("\n")}, false},
            {{at, std::min<qsizetype>(3000, size - at), input.mid(g.number(0, int(size)), 5000)}, false},
        };
        const Case& c = cases[step % std::size(cases)];
        const bool wasPlain = engine::morse::Reading::readsInPieces(input);
        const QString removed = input.mid(c.edit.position, c.edit.removed);
        const QString before = live.output();
        const engine::TextEdit change = live.apply(c.edit);
        ASSERT_TRUE(sameText(live.output(), pass.run(live.input()))) << "step " << step;
        QString patched = before;
        change.applyTo(patched);
        ASSERT_TRUE(sameText(patched, live.output())) << "step " << step;
        if (c.local && wasPlain) {
            EXPECT_LT(live.lastConverted(), 4 * engine::LineStep::kPieceLength + 2 * engine::IncrementalConversion::kCheckpointSpacing)
                << "step " << step;
        }
        // Taken back, the line reads as before: in pieces again.
        live.apply({c.edit.position, c.edit.inserted.size(), removed});
        ASSERT_TRUE(sameText(live.output(), before)) << "step " << step << " taken back";
    }
}
