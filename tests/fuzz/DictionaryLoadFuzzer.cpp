// The dictionary loader on any file: it loads the pairs or reports the file invalid, the
// tables keep their shape, and a conversion with whatever was loaded runs in both directions.
#include "FuzzSupport.h"
#include "engine/LiteralConversion.h"
#include "engine/mdlLexiport.h"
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

    mdlLexiport engine;
    engine.IdClear();
    const std::optional<ErrorInfo> error = engine.IdLoad(path);
    const QStringList lines = text::splitLines(text::decode(bytes).text);

    if (error) {
        FUZZ_REQUIRE(error->number == 10002 && error->source == QStringLiteral("Lexiport"));
        FUZZ_REQUIRE(lines.size() % 2 != 0 || lines.isEmpty());
        FUZZ_REQUIRE(engine.IdPairCount == 0 && engine.IdLeft.size() == 2 && engine.IdRight.size() == 2);
    } else {
        FUZZ_REQUIRE(engine.IdLines == lines);
        FUZZ_REQUIRE(engine.IdPairCount == lines.size() / 2);
        FUZZ_REQUIRE(engine.IdLeft.size() == engine.IdPairCount + 1);
        FUZZ_REQUIRE(engine.IdRight.size() == engine.IdPairCount + 1);
        FUZZ_REQUIRE(engine.IdLeft[0].isEmpty() && engine.IdRight[0].isEmpty());
        for (qsizetype pair = 1; pair <= engine.IdPairCount; ++pair) {
            FUZZ_REQUIRE(engine.IdLeft[pair] == lines[2 * pair - 2].toUpper());
            FUZZ_REQUIRE(engine.IdRight[pair] == lines[2 * pair - 1].toUpper());
        }
    }

    // The dictionary's own text, converted with itself: the engine gives what one replace-all
    // per pair gives.
    const QString sample = lines.join(u' ').toUpper();
    for (const int16_t mode : {mdlLexiport::IdModeLeftToRight, mdlLexiport::IdModeRightToLeft}) {
        const QStringList& from = mode == mdlLexiport::IdModeLeftToRight ? engine.IdLeft : engine.IdRight;
        const QStringList& to = mode == mdlLexiport::IdModeLeftToRight ? engine.IdRight : engine.IdLeft;
        if (!staysSmall(from, to, engine.IdPairCount, sample)) continue;
        FUZZ_REQUIRE(engine.IdConvert(sample, mode) == convertLiterally(from, to, engine.IdPairCount, sample));
    }
    return 0;
}
