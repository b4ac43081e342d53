// all_signals_cost: the processor share of listening to all signals, for bench/run. Eight
// stations, each keying PARIS at its own speed (14 to 35 WPM, each element off by up to ±20 %) on
// its own pitch (300 to 1,700 Hz, 200 Hz apart), with white noise, at 48 kHz, are read in blocks
// of 480 samples (10 ms, as a sound input hands them out) by the all-signals reader. Prints the
// lines read, the most lines open at once, the reader's own processor time per second of sound
// (% of one core), and for comparison that of one tone read by the live decoder alone.
//   all_signals_cost [SECONDS]   (60 when not given)
#include "sound/listen/AllSignals.h"
#include "sound/recording/RecordingDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <random>
#include <set>
#include <span>
#include <vector>

namespace {

constexpr double Rate = 48000;
constexpr std::size_t Block = 480;

double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// One station's keying, added to `sound`, from `start` seconds on.
void addStation(std::vector<float>& sound, double hz, double wpm, double start, std::uint32_t seed) {
    const char* paris = ".--.  .-  .-.  ..  ...    ";
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> error(-0.2, 0.2);
    const double dot = 1.2 / wpm * Rate;
    auto at = std::size_t(start * Rate);
    const double amplitude = 0.08;
    for (std::size_t k = 0; at < sound.size(); k = (k + 1) % 26) {
        const char c = paris[k];
        const bool on = c != ' ';
        const double dots = c == '-' ? 3 : 1;
        const auto n = std::size_t(dots * dot * (1 + error(random)));
        for (std::size_t i = 0; i < n && at < sound.size(); ++i, ++at) {
            if (on) sound[at] += float(amplitude * std::sin(2 * std::numbers::pi * hz * double(at) / Rate));
        }
        if (on) at += std::size_t(dot * (1 + error(random)));  // the gap inside the letter
    }
}

std::vector<float> eightStations(double seconds, std::vector<float>* oneStation) {
    std::vector<float> sound(std::size_t(seconds * Rate), 0.0f);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.01);
    for (float& x : sound) x = float(noise(random));
    if (oneStation) *oneStation = sound;
    for (int k = 0; k < 8; ++k) addStation(sound, 300 + 200 * k, 14 + 3 * k, 0.3 * k, std::uint32_t(k + 1));
    if (oneStation) addStation(*oneStation, 700, 20, 0, 1);
    return sound;
}

// The processor time per second of sound of `read` over `sound` in blocks, in % of one core.
template <typename Read>
double shareOf(const std::vector<float>& sound, Read read) {
    double spent = 0;
    for (std::size_t at = 0; at < sound.size(); at += Block) {
        const double start = processorSeconds();
        read(std::span(sound).subspan(at, std::min(Block, sound.size() - at)));
        spent += processorSeconds() - start;
    }
    return 100 * spent / (double(sound.size()) / Rate);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(10.0, std::atof(argv[1])) : 60;
    std::vector<float> one;
    const std::vector<float> eight = eightStations(seconds, &one);

    listen::AllSignalsReader reader(Rate);
    std::set<int> lines;
    std::size_t mostOpen = 0;
    const double allShare = shareOf(eight, [&](std::span<const float> block) {
        reader.feed(block);
        for (const listen::SignalNews& news : reader.takeNews()) lines.insert(news.line);
        mostOpen = std::max(mostOpen, reader.openLines());
    });
    reader.finish();

    recording::RecordingDecoder decoder(Rate);
    decoder.readLive();
    std::size_t notation = 0;
    const double oneShare = shareOf(one, [&](std::span<const float> block) {
        decoder.feed(block);
        notation += std::size_t(decoder.takeMorse().size());
    });
    std::printf("lines %zu, open at most %zu, all signals %.2f %% of one core, one tone alone %.2f %% (%.0f Hz, %zu characters)\n",
                lines.size(), mostOpen, allShare, oneShare, decoder.toneHz(), notation);
    return 0;
}
