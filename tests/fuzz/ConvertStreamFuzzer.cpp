// The conversion pass of tappograph-convert on texts of more than a megabyte, the size from
// which the converter asks for threads: the pass's stream in four threads, the scans streamed
// in four threads each passing its output on to the next, and the pass run on the whole text
// give the same result.
//
// The input: a byte for the direction (and whether a prosign dictionary follows), two bytes
// for the length of the dictionary part (a dictionary file, then after a NUL byte the prosign
// dictionary), then the text's bytes, repeated to just over a megabyte when they are fewer.
#include "FuzzedPass.h"
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextCodec.h"

namespace {

constexpr qsizetype kThreadedFrom = qsizetype(1) << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Recipe recipe(fuzzing::bytesOf(data, size));
    const unsigned flags = recipe.byte();
    const engine::PairDirection mode = flags & 1 ? engine::PairDirection::RightToLeft : engine::PairDirection::LeftToRight;
    const qsizetype dictionaryLength = qsizetype(recipe.byte()) << 8 | recipe.byte();
    const QByteArray dictionaries = recipe.take(dictionaryLength);
    QByteArray text = recipe.rest();
    if (text.isEmpty()) return 0;

    const fuzzing::FuzzedPass fuzzed(dictionaries, flags & 2, mode, QStringLiteral("stream"));
    if (!fuzzed.pass) return 0;
    const engine::ConversionPass& pass = *fuzzed.pass;
    // Without the automaton every scan reads the whole text: a dictionary of hundreds of scans
    // is exact but too slow for a fuzzing run on a megabyte.
    if (pass.chain()->scanCount() > 128) return 0;

    // A dictionary that makes the text many times longer would make every run slow.
    const QString piece = text::decode(text).text;
    try {
        if (pass.run(piece).size() > 8 * piece.size() + 4096) return 0;
    } catch (const RaisedError&) {
        return 0;
    }
    if (text.size() <= kThreadedFrom) text = text.repeated(kThreadedFrom / text.size() + 1);

    const QString whole = text::decode(text).text;
    QString expected;
    try {
        expected = pass.run(whole);
    } catch (const RaisedError& e) {
        FUZZ_REQUIRE(e.info().number == 14);
        return 0;
    }

    QString streamed;
    pass.stream(text, [&](QStringView out) { streamed += out; }, 4);
    FUZZ_REQUIRE(streamed == expected);

    // The written forms' steps stand around the plans only in the pass: the scans alone, in
    // threads, are compared where the pass has no such steps.
    if (pass.takesWrittenForms()) return 0;
    std::vector<const engine::ConversionPlan*> plans{fuzzed.dictionary.plan(mode).get()};
    if (fuzzed.withProsigns) plans.push_back(fuzzed.prosigns.plan(engine::PairDirection::LeftToRight).get());
    const QString upper = text::upperCased(whole);
    QString threaded;
    engine::ConversionStream::run(plans, upper, [&](QStringView out) { threaded += out; }, 4);
    FUZZ_REQUIRE(threaded == expected);
    return 0;
}
