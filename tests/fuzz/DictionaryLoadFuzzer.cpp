// The dictionary loader on any file: it loads the pairs or reports the file invalid, the
// tables keep their shape, and a conversion with whatever was loaded runs in both directions.
//
// An input that starts with the byte 0xFF is a recipe for the edges that random bytes seldom
// reach: its next bytes stretch the first left side to thousands of characters (and give the
// next left side the same long start), pad the file to the line cap (32,766 lines, one more,
// two more), and make the converted sample cross the 32 K pieces the scans are fed in; the
// rest is the dictionary.
#include "FuzzSupport.h"
#include "engine/ConversionPlan.h"
#include "engine/DictionaryEngine.h"
#include "engine/LiteralConversion.h"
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

struct Made {
    QByteArray file;
    qsizetype sampleLength = 0;  // 0: the dictionary's own text as it is
    bool padded = false;
};

Made fromRecipe(fuzzing::Recipe recipe) {
    Made made;
    const unsigned stretch = recipe.byte();
    const unsigned cap = recipe.number(3);
    const unsigned piece = recipe.number(2);
    const int offset = int(recipe.byte()) - 128;
    QList<QByteArray> lines = recipe.rest().split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    if (stretch > 0 && !lines.isEmpty() && !lines.front().isEmpty()) {
        const qsizetype length = qsizetype(stretch) * 300;
        lines.front() = lines.front().repeated((length + lines.front().size() - 1) / lines.front().size());
        if (lines.size() > 2 && stretch % 2 == 1) lines[2] = lines.front() + lines[2];
    }
    if (cap > 0) {
        const qsizetype wanted = 32766 + qsizetype(cap) - 1;
        while (lines.size() < wanted) lines.append(lines.size() % 2 ? QByteArray("Y") : QByteArray("x"));
        made.padded = true;
    }
    made.file = lines.join("\r\n");
    made.sampleLength = std::max<qsizetype>(1, (qsizetype(1) << 15) * (piece + 1) + offset);
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Made made{fuzzing::bytesOf(data, size)};
    if (!made.file.isEmpty() && std::uint8_t(made.file[0]) == 0xFF) {
        made = fromRecipe(fuzzing::Recipe(made.file.mid(1)));
    }
    static const QString path = fuzzing::scratchFile(QStringLiteral("fuzz.dic"));
    fuzzing::writeFile(path, made.file);

    engine::DictionaryEngine engine;
    engine.clear();
    const std::optional<ErrorInfo> error = engine.load(path);
    const QStringList lines = text::splitLinesAnyEnd(text::decode(made.file).text);

    if (error) {
        FUZZ_REQUIRE(error->number == 10002 && error->source == QStringLiteral("Lexiport"));
        FUZZ_REQUIRE(lines.size() % 2 != 0 || lines.isEmpty() || lines.size() >= 32767);
        FUZZ_REQUIRE(engine.pairCount == 0 && engine.leftSides.size() == 2 && engine.rightSides.size() == 2);
    } else {
        FUZZ_REQUIRE(lines.size() <= 32766);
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

    // The dictionary's own text (stretched or cut to the length the recipe asks for),
    // converted with itself: the engine gives what one replace-all per pair gives. A file
    // padded to the line cap is checked on a short sample: sixteen thousand replace-alls of a
    // long one take long.
    QString sample = (made.padded ? lines.mid(0, 64) : lines).join(u' ').toUpper();
    if (made.sampleLength > 0 && !sample.isEmpty()) {
        const qsizetype length = made.padded ? std::min<qsizetype>(made.sampleLength, 512) : made.sampleLength;
        sample = sample.repeated((length + sample.size() - 1) / sample.size()).left(length);
    }
    for (const engine::PairDirection mode : {engine::PairDirection::LeftToRight, engine::PairDirection::RightToLeft}) {
        const QStringList& from = mode == engine::PairDirection::LeftToRight ? engine.leftSides : engine.rightSides;
        const QStringList& to = mode == engine::PairDirection::LeftToRight ? engine.rightSides : engine.leftSides;
        // Each scan reads the whole text, and so does each replace-all: thousands of pairs make a
        // long sample slow (exact, but too slow for a fuzzing run: sixteen thousand pairs on a
        // sample of 512 characters took minutes under the fuzzer's instrumentation).
        const qsizetype passes = std::max<qsizetype>(qsizetype(engine.plan(mode)->scanCount()), engine.pairCount);
        if (passes * sample.size() > (qsizetype(1) << 20)) continue;
        if (!staysSmall(from, to, engine.pairCount, sample)) continue;
        FUZZ_REQUIRE(engine.convert(sample, mode) == engine::convertLiterally(from, to, engine.pairCount, sample));
    }
    return 0;
}
