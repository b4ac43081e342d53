// The dictionary loader on any file: it loads the pairs or reports the file invalid, the
// tables keep their shape, and a conversion with whatever was loaded runs in both directions.
#include "FuzzSupport.h"
#include "engine/LiteralConversion.h"
#include "engine/DictionaryEngine.h"
#include "platform/text/TextCodec.h"

#include <algorithm>

namespace {

// Pairs whose right sides are longer than their left sides can make a text grow without bound
// (A -> AA, A -> AA, ... doubles it at every pair): such conversions are left out here.
bool staysSmall(const QStringList& from, const QStringList& to, int16_t count, QString text) {
    constexpr qsizetype kLargest = 1 << 20;
    for (qsizetype i = 0; i <= count && i < from.size() && i < to.size(); ++i) {
        if (from[i].isEmpty()) continue;
        // count() takes overlapping occurrences too, so this bounds the size after the step.
        const qsizetype growth = std::max<qsizetype>(0, to[i].size() - from[i].size());
        if (text.size() + text.count(from[i]) * growth > kLargest) return false;
        text.replace(from[i], to[i]);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    static const QString path = fuzzing::scratchFile(QStringLiteral("fuzz.dic"));
    fuzzing::writeFile(path, bytes);

    DictionaryEngine engine;
    engine.clear();
    const std::optional<ErrorInfo> error = engine.load(path);
    const QStringList lines = text::splitLines(text::decode(bytes).text);

    if (error) {
        FUZZ_REQUIRE(error->number == 10002 && error->source == QStringLiteral("Lexiport"));
        FUZZ_REQUIRE(lines.size() % 2 != 0 || lines.isEmpty());
        FUZZ_REQUIRE(engine.pairCount == 0 && engine.leftSides.size() == 2 && engine.rightSides.size() == 2);
    } else {
        FUZZ_REQUIRE(engine.fileLines == lines);
        FUZZ_REQUIRE(engine.pairCount == lines.size() / 2);
        FUZZ_REQUIRE(engine.leftSides.size() == engine.pairCount + 1);
        FUZZ_REQUIRE(engine.rightSides.size() == engine.pairCount + 1);
        FUZZ_REQUIRE(engine.leftSides[0].isEmpty() && engine.rightSides[0].isEmpty());
        for (qsizetype pair = 1; pair <= engine.pairCount; ++pair) {
            FUZZ_REQUIRE(engine.leftSides[pair] == lines[2 * pair - 2].toUpper());
            FUZZ_REQUIRE(engine.rightSides[pair] == lines[2 * pair - 1].toUpper());
        }
    }

    // The dictionary's own text, converted with itself: the engine gives what one replace-all
    // per pair gives.
    const QString sample = lines.join(u' ').toUpper();
    for (const int16_t mode : {DictionaryEngine::ModeLeftToRight, DictionaryEngine::ModeRightToLeft}) {
        const QStringList& from = mode == DictionaryEngine::ModeLeftToRight ? engine.leftSides : engine.rightSides;
        const QStringList& to = mode == DictionaryEngine::ModeLeftToRight ? engine.rightSides : engine.leftSides;
        if (!staysSmall(from, to, engine.pairCount, sample)) continue;
        FUZZ_REQUIRE(engine.convert(sample, mode) == convertLiterally(from, to, engine.pairCount, sample));
    }
    return 0;
}
