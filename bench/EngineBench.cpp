// The dictionary engine with the default dictionary, fast plan against one QString::replace per
// pair, on texts of 10 thousand, 100 thousand and 1 million characters, both modes (the
// results are compared with convertLiterally, the reference of the tests).
#include "BenchTexts.h"
#include "engine/ConversionPlan.h"
#include "engine/LiteralConversion.h"
#include "engine/DictionaryEngine.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

const engine::DictionaryEngine& defaultDictionary() {
    static const engine::DictionaryEngine engine = [] {
        engine::DictionaryEngine e;
        e.clear();
        const QString path = QDir(bench::programFolder()).filePath(QStringLiteral("RuEnT.dic"));
        if (const auto error = e.load(path)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error->description));
            std::exit(1);
        }
        return e;
    }();
    return engine;
}

// Left to right gets upper-cased prose; right to left the prose's Morse code, cut after a whole code.
const QString& input(engine::PairDirection mode, qsizetype length) {
    static std::map<std::pair<engine::PairDirection, qsizetype>, QString> texts;
    QString& text = texts[{mode, length}];
    if (text.isEmpty()) {
        if (mode == engine::PairDirection::LeftToRight) {
            text = bench::latinText(length, true);
        } else {
            const QString coded = defaultDictionary().convert(bench::latinText(length, true), engine::PairDirection::LeftToRight);
            text = coded.left(length);
            text.truncate(text.lastIndexOf(QStringLiteral("   ")) + 3);
        }
    }
    return text;
}

// One QString::replace per pair, as a plain program would convert.
QString replaceAllPerPair(const QStringList& from, const QStringList& to, int16_t count, QString text) {
    // Pairs count from 1 and `count` is included; entry 0 is never read. Order matters, as each
    // replacement also works on what earlier pairs have put in.
    for (qsizetype i = 1; i <= count; ++i) {
        // An empty search text matches at every position in QString::replace, so such a pair would
        // scatter its other side through the whole text.
        if (!from[i].isEmpty()) text.replace(from[i], to[i]);
    }
    return text;
}

QString convert(bool literal, engine::PairDirection mode, const QString& text) {
    const engine::DictionaryEngine& e = defaultDictionary();
    if (!literal) return e.convert(text, mode);
    return mode == engine::PairDirection::LeftToRight ? replaceAllPerPair(e.leftSides, e.rightSides, e.pairCount, text)
                     : replaceAllPerPair(e.rightSides, e.leftSides, e.pairCount, text);
}

void convertBenchmark(benchmark::State& state, bool literal, engine::PairDirection mode, qsizetype length) {
    const QString& text = input(mode, length);
    QString result;
    for (auto _ : state) {
        result = convert(literal, mode, text);
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["chars"] = double(text.size());
    if (!literal) state.counters["scans"] = double(defaultDictionary().plan(mode)->scanCount());
    const engine::DictionaryEngine& e = defaultDictionary();
    state.counters["identical"] =
        result == (mode == engine::PairDirection::LeftToRight ? engine::convertLiterally(e.leftSides, e.rightSides, e.pairCount, text)
                             : engine::convertLiterally(e.rightSides, e.leftSides, e.pairCount, text))
            ? 1
            : 0;
    state.SetItemsProcessed(state.iterations() * text.size());
}

}  // namespace

int main(int argc, char** argv) {
    for (engine::PairDirection mode : {engine::PairDirection::LeftToRight, engine::PairDirection::RightToLeft}) {
        for (qsizetype length : {qsizetype(10'000), qsizetype(100'000), qsizetype(1'000'000)}) {
            for (bool literal : {false, true}) {
                const std::string name = "engine/mode" + std::to_string(int(mode)) + (literal ? "/literal/" : "/fast/") +
                                         std::to_string(length);
                benchmark::RegisterBenchmark(name.c_str(), convertBenchmark, literal, mode, length)
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.2)
                    ->Repetitions(5)
                    ->ReportAggregatesOnly(true);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
