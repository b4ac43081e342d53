// Where the time of making a sound file goes: the tone generator alone, and libsndfile's
// encoders on the same samples. Samples per second in the counters.
#include "BenchTexts.h"
#include "engine/DictionaryEngine.h"
#include "sound/SoundFileWriter.h"
#include "sound/ToneGenerator.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// 20,000 characters of prose in International Morse: about 15 minutes at 20 WPM.
const QString& morse() {
    static const QString text = [] {
        engine::DictionaryEngine engine;
        engine.clear();
        const QString path = QDir(bench::programFolder()).filePath(QStringLiteral("International.dic"));
        if (const auto error = engine.load(path)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error->description));
            std::exit(1);
        }
        return engine.convert(bench::latinText(20000, true), engine::PairDirection::LeftToRight);
    }();
    return text;
}

sound::ToneSettings tone(int rate) {
    sound::ToneSettings s;
    s.sampleRate = rate;
    s.wpm = 20;
    return s;
}

void generate(benchmark::State& state) {
    const int rate = int(state.range(0));
    std::vector<float> block(4096);
    std::int64_t samples = 0;
    for (auto _ : state) {
        // A sound is read through to its end, so each iteration needs a new one.
        sound::MorseSound sound(morse(), tone(rate));
        // read() returns the number of samples it put into the block; 0 ends the loop. Reusing one
        // block keeps memory use independent of the length of the sound.
        while (const qsizetype n = sound.read(block.data(), qsizetype(block.size()))) {
            benchmark::DoNotOptimize(block.data());
            samples += n;
        }
    }
    // `samples` adds up over all iterations, and kIsRate divides it by the measured time.
    state.counters["samples/s"] = benchmark::Counter(double(samples), benchmark::Counter::kIsRate);
}

// The first minute of the sound, written by libsndfile.
void encode(benchmark::State& state, const char* extension) {
    const int rate = int(state.range(0));
    sound::MorseSound sound(morse(), tone(rate));
    std::vector<float> samples(std::size_t(rate) * 60);
    // Generated ahead of the loop, so that only the writer is timed: 480,000 samples at 8000 Hz.
    sound.read(samples.data(), qsizetype(samples.size()));
    QTemporaryDir dir;
    // The writer is given just the path and the rate, so the extension is what tells the formats
    // apart here.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.") + extension);
    std::int64_t written = 0;
    for (auto _ : state) {
        sound::SoundFileWriter writer;
        // The steps run in this order and the first failure skips the rest. Opening and committing
        // are part of the measured time, and each iteration writes to the same path.
        if (!writer.open(path, rate) || !writer.write(samples.data(), qsizetype(samples.size())) || !writer.commit()) {
            state.SkipWithError(qPrintable(writer.errorString()));
            return;
        }
        written += qsizetype(samples.size());
    }
    state.counters["samples/s"] = benchmark::Counter(double(written), benchmark::Counter::kIsRate);
}

}  // namespace

// Arg is the sample rate that the functions read with state.range(0).
BENCHMARK(generate)->Name("sound/generate")->Arg(8000)->Arg(44100)->Unit(benchmark::kMillisecond);
// The third macro argument reaches encode() as its extension; Name replaces the name the macro
// would build.
BENCHMARK_CAPTURE(encode, wav, "wav")->Name("sound/encode/wav")->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, ogg, "ogg")->Name("sound/encode/ogg")->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, flac, "flac")->Name("sound/encode/flac")->Arg(8000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
