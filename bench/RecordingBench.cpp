// Reading Morse from a recording: how much faster than real time a minute of noisy keyed tone
// at 44.1 kHz is read, in blocks as a file reader hands them out.
#include "sound/recording/RecordingDecoder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <vector>

namespace {

// PARIS again and again at 20 WPM, each element off by up to ±20 %, a 700 Hz tone in white noise
// at a signal-to-noise ratio of 10 dB over the whole band.
std::vector<float> keyedMinute(double rate) {
    const char* paris = ".--.  .-  .-.  ..  ...    ";
    std::mt19937 random(1);
    std::uniform_real_distribution<double> error(-0.2, 0.2);
    std::normal_distribution<double> noise(0.0, std::sqrt(0.5 * 0.5 / 2 / 10));
    const double dot = 0.060 * rate;
    std::vector<float> samples;
    samples.reserve(std::size_t(60 * rate));
    std::size_t at = 0;
    auto add = [&](bool on, double dots) {
        const auto n = std::size_t(dots * dot * (1 + error(random)));
        for (std::size_t i = 0; i < n; ++i, ++at) {
            const double tone = on ? 0.5 * std::sin(2 * std::numbers::pi * 700 * double(at) / rate) : 0;
            samples.push_back(float(tone + noise(random)));
        }
    };
    while (double(samples.size()) < 60 * rate) {
        for (const char* c = paris; *c; ++c) {
            if (*c == ' ') add(false, 2);  // with the element gap before it: 3 after a letter, 7 after the word
            else {
                add(true, *c == '.' ? 1 : 3);
                add(false, 1);
            }
        }
    }
    return samples;
}

void BM_ReadMinuteOfRecording(benchmark::State& state) {
    const double rate = 44100;
    const std::vector<float> samples = keyedMinute(rate);
    for (auto _ : state) {
        recording::RecordingDecoder decoder(rate);
        for (std::size_t from = 0; from < samples.size(); from += 4096) {
            decoder.feed(std::span(samples).subspan(from, std::min<std::size_t>(4096, samples.size() - from)));
        }
        const recording::RecordingResult result = decoder.finish();
        benchmark::DoNotOptimize(result.morse.size());
        if (!result.decoded()) state.SkipWithError("not decoded");
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(samples.size()));
    state.counters["x_real_time"] = benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadMinuteOfRecording)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
