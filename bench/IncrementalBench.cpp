// The live conversion of a pane, edit by edit (IncrementalConversion), as the window runs it: the
// default dictionary with the written forms of Morse, the prosign pass, and the pane's read-back
// between them. Typing a character, deleting one and pasting a thousand, at the start, in the
// middle and at the end of panes of 100 thousand, 1 million and 10 million characters, prose
// into Morse code and Morse code into prose; typing in a document that is one line of 10 million
// characters, both ways; and the time it takes to plan dictionaries with long sides.
// Only the edit is timed; it is undone untimed before the next one.
#include "BenchTexts.h"
#include "engine/ConversionPass.h"
#include "engine/ConversionPlan.h"
#include "engine/DictionaryEngine.h"
#include "engine/IncrementalConversion.h"
#include "platform/ui/PaneText.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

engine::DictionaryEngine loaded(const QString& name) {
    engine::DictionaryEngine engine;
    engine.clear();
    const QString path = QDir(bench::programFolder()).filePath(name);
    if (const auto error = engine.load(path)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error->description));
        std::exit(1);
    }
    return engine;
}

const engine::DictionaryEngine& dictionary() {
    static const engine::DictionaryEngine engine = loaded(QStringLiteral("RuEnT.dic"));
    return engine;
}

const engine::DictionaryEngine& prosigns() {
    static const engine::DictionaryEngine engine = loaded(QStringLiteral("pros.dic"));
    return engine;
}

// A pane of `length` characters: prose (lower case, as typed) for mode 1, its Morse code cut
// after a whole code for mode 2; with `oneLine` the prose has no line breaks.
QString pane(engine::PairDirection mode, qsizetype length, bool oneLine) {
    QString prose = bench::latinText(mode == engine::PairDirection::LeftToRight ? length : length / 5, false);
    if (oneLine) prose.replace(u'\n', u' ');
    if (mode == engine::PairDirection::LeftToRight) return prose;
    QString coded = engine::ConversionPass(dictionary(), &prosigns(), engine::PairDirection::LeftToRight).run(prose).left(length);
    coded.truncate(coded.lastIndexOf(QStringLiteral("   ")) + 3);
    return coded;
}

enum class Where { Start, Middle, End };
enum class What { Type, Delete, Paste };

// The live conversion of a pane, kept between the benchmarks that edit it.
engine::IncrementalConversion& live(engine::PairDirection mode, qsizetype length, bool oneLine) {
    static std::map<std::tuple<engine::PairDirection, qsizetype, bool>, std::unique_ptr<engine::IncrementalConversion>> kept;
    auto& made = kept[{mode, length, oneLine}];
    if (!made) {
        engine::ConversionPass pass(dictionary(), &prosigns(), mode);
        pass.setReadBackBetweenPasses(pane::readBack);
        made = std::make_unique<engine::IncrementalConversion>(pass);
        made->reset(pane(mode, length, oneLine));
    }
    return *made;
}

void edit(benchmark::State& state, engine::PairDirection mode, qsizetype length, Where where, What what, bool oneLine) {
    engine::IncrementalConversion& conversion = live(mode, length, oneLine);
    const qsizetype size = conversion.input().size();
    qsizetype at = where == Where::Start ? 0 : where == Where::Middle ? size / 2 : size;
    if (what == What::Delete && at == size) at = size - 1;
    const QString typed = mode == engine::PairDirection::LeftToRight ? QStringLiteral("e") : QStringLiteral(".");
    const QString pasted = conversion.input().mid(size / 3, 1000);
    qsizetype converted = 0;
    for (auto _ : state) {
        const engine::TextEdit change = what == What::Type     ? engine::TextEdit{at, 0, typed}
                                : what == What::Paste  ? engine::TextEdit{at, 0, pasted}
                                                       : engine::TextEdit{at, 1, {}};
        const engine::TextEdit undo{at, change.inserted.size(), conversion.input().mid(at, change.removed)};
        const auto start = std::chrono::steady_clock::now();
        const engine::TextEdit out = conversion.apply(change);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(out.inserted.constData());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        converted = conversion.lastConverted();
        conversion.apply(undo);
    }
    state.counters["pane_chars"] = double(size);
    state.counters["output_chars"] = double(conversion.output().size());
    state.counters["converted_chars"] = double(converted);
    state.counters["follows_edits"] = conversion.followsEdits() ? 1 : 0;
}

// Two search sides of `length` characters that differ only in their last one (a long run of
// A followed by B, and by C), and one side of `length` characters of prose: both plans.
void planLongSides(benchmark::State& state, qsizetype length, bool commonStart) {
    QStringList left{QString()}, right{QString()};
    if (commonStart) {
        left << QString(length - 1, u'A') + u'B' << QString(length - 1, u'A') + u'C';
        right << QStringLiteral("1") << QStringLiteral("2");
    } else {
        left << bench::latinText(length, true) << QStringLiteral("E");
        right << QStringLiteral("1") << QStringLiteral(".");
    }
    const auto count = int16_t(left.size() - 1);
    for (auto _ : state) {
        const engine::ConversionPlan forth(left, right, count);
        const engine::ConversionPlan back(right, left, count);
        benchmark::DoNotOptimize(forth.scanCount() + back.scanCount());
    }
}

std::string name(const char* what, engine::PairDirection mode, qsizetype length, const char* where) {
    return std::string("incremental/") + (mode == engine::PairDirection::LeftToRight ? "text-to-morse/" : "morse-to-text/") + what + "/" + where +
           "/" + std::to_string(length);
}

}  // namespace

int main(int argc, char** argv) {
    const struct {
        What what;
        const char* name;
    } whats[] = {{What::Type, "type"}, {What::Delete, "delete"}, {What::Paste, "paste1k"}};
    const struct {
        Where where;
        const char* name;
    } wheres[] = {{Where::End, "end"}, {Where::Middle, "middle"}, {Where::Start, "start"}};
    for (engine::PairDirection mode : {engine::PairDirection::LeftToRight, engine::PairDirection::RightToLeft}) {
        for (qsizetype length : {qsizetype(100'000), qsizetype(1'000'000), qsizetype(10'000'000)}) {
            for (const auto& what : whats) {
                for (const auto& where : wheres) {
                    benchmark::RegisterBenchmark(name(what.name, mode, length, where.name).c_str(), edit, mode, length,
                                                 where.where, what.what, false)
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(length > 1'000'000 ? 5 : 20)
                        ->Repetitions(5)
                        ->ReportAggregatesOnly(true);
                }
            }
        }
    }
    for (engine::PairDirection mode : {engine::PairDirection::LeftToRight, engine::PairDirection::RightToLeft}) {
        for (const auto& where : wheres) {
            const std::string oneLine = std::string("incremental/one-line/") +
                                        (mode == engine::PairDirection::LeftToRight ? "text-to-morse" : "morse-to-text") + "/type/" + where.name +
                                        "/10000000";
            benchmark::RegisterBenchmark(oneLine.c_str(), edit, mode, qsizetype(10'000'000), where.where, What::Type,
                                         true)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    for (bool commonStart : {true, false}) {
        for (qsizetype length : {qsizetype(10'000), qsizetype(100'000), qsizetype(1'000'000)}) {
            benchmark::RegisterBenchmark((std::string("plan/") + (commonStart ? "common-start/" : "prose-side/") +
                                          std::to_string(length))
                                             .c_str(),
                                         planLongSides, length, commonStart)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
