// The live conversion of a pane, edit after edit: after every edit it holds exactly what the
// whole pass gives for the new text, the edit it reports turns the old output into the new
// one, and an edit that fails leaves both texts as they were.
//
// The input: a byte for the direction (and whether a prosign dictionary follows), two bytes for
// the length of the dictionary part (a dictionary file, then after a NUL byte the prosign
// dictionary), two bytes for the length of the text (UTF-8) and a byte for how many times it is
// repeated (so that it crosses checkpoints), then edits: three bytes for where, a byte for how
// many characters go, a byte for how many come, and those characters as pairs of bytes (UTF-16,
// so surrogates of any kind come in too).
#include "FuzzedPass.h"
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/IncrementalConversion.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Recipe recipe(fuzzing::bytesOf(data, size));
    const unsigned flags = recipe.byte();
    const engine::PairDirection mode = flags & 1 ? engine::PairDirection::RightToLeft : engine::PairDirection::LeftToRight;
    const qsizetype dictionaryLength = qsizetype(recipe.byte()) << 8 | recipe.byte();
    const QByteArray dictionaries = recipe.take(dictionaryLength);
    const qsizetype textLength = qsizetype(recipe.byte()) << 8 | recipe.byte();
    const unsigned repeats = 1 + recipe.number(31);
    const QString text = QString::fromUtf8(recipe.take(textLength)).repeated(repeats);

    const fuzzing::FuzzedPass fuzzed(dictionaries, flags & 2, mode, QStringLiteral("live"));
    if (!fuzzed.pass) return 0;
    const engine::ConversionPass& pass = *fuzzed.pass;

    // Every scan reads the whole text at every check: thousands of scans are exact but slow.
    if (qsizetype(pass.chain()->scanCount()) * text.size() > (qsizetype(1) << 25)) return 0;
    engine::IncrementalConversion live(pass);
    try {
        // A dictionary that makes the text many times longer would make every check slow.
        if (pass.run(text).size() > 16 * text.size() + 4096) return 0;
        live.reset(text);
    } catch (const RaisedError& e) {
        FUZZ_REQUIRE(e.info().number == 14);
        return 0;
    }
    FUZZ_REQUIRE(live.output() == pass.run(text));

    while (!recipe.atEnd()) {
        const qsizetype where = qsizetype(recipe.byte()) << 16 | qsizetype(recipe.byte()) << 8 | recipe.byte();
        const qsizetype at = live.input().isEmpty() ? 0 : where % (live.input().size() + 1);
        const qsizetype removed = std::min<qsizetype>(recipe.byte(), live.input().size() - at);
        const QByteArray units = recipe.take(2 * qsizetype(recipe.byte()));
        const QString inserted =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()), units.size() / 2);
        const engine::TextEdit edit{at, removed, inserted};

        QString edited = live.input();
        edit.applyTo(edited);
        std::optional<QString> expected;
        try {
            expected = pass.run(edited);
        } catch (const RaisedError& e) {
            FUZZ_REQUIRE(e.info().number == 14);
        }
        // A dictionary that makes the text many times longer would make the next checks slow.
        if (expected && expected->size() > 16 * edited.size() + 4096) return 0;
        const QString before = live.output();
        const QString input = live.input();
        if (!expected) {
            // Past the growth limit: the edit fails and both texts stay as they were.
            bool raised = false;
            try {
                live.apply(edit);
            } catch (const RaisedError& e) {
                raised = e.info().number == 14;
            }
            FUZZ_REQUIRE(raised);
            FUZZ_REQUIRE(live.input() == input && live.output() == before);
            continue;
        }
        const engine::TextEdit change = live.apply(edit);
        FUZZ_REQUIRE(live.input() == edited);
        FUZZ_REQUIRE(live.output() == *expected);
        QString patched = before;
        FUZZ_REQUIRE(change.fits(patched.size()));
        change.applyTo(patched);
        FUZZ_REQUIRE(patched == *expected);
    }
    return 0;
}
