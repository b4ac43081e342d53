// recording_cost: the processor time of reading Morse from sound, for bench/run's comparison
// with another decoder on the same file.
//   recording_cost write RATE SECONDS FILE   writes PARIS at 20 WPM (each element off by up to
//                                            ±20 %), a 700 Hz tone in white noise 10 dB below it
//                                            over the whole band, as raw 16-bit mono samples
//   recording_cost read RATE BLOCK FILE      reads such a file in blocks of BLOCK samples, as a
//                                            sound input hands them out, and prints the
//                                            notation's length and the decoder's own processor
//                                            time per sample (ns) and per second of sound (%)
//   recording_cost read RATE BLOCK FILE live the same, read as a live input is read
#include "sound/recording/RecordingDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

int writeSound(double rate, double seconds, const char* path) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::perror(path);
        return 1;
    }
    const char* paris = ".--.  .-  .-.  ..  ...    ";
    std::mt19937 random(1);
    std::uniform_real_distribution<double> error(-0.2, 0.2);
    std::normal_distribution<double> noise(0.0, std::sqrt(0.5 * 0.5 / 2 / 10));
    const double dot = 0.060 * rate;
    const auto total = std::int64_t(seconds * rate);
    std::int64_t at = 0;
    std::vector<std::int16_t> block;
    auto add = [&](bool on, double dots) {
        const auto n = std::int64_t(dots * dot * (1 + error(random)));
        block.clear();
        for (std::int64_t i = 0; i < n && at < total; ++i, ++at) {
            const double tone = on ? 0.5 * std::sin(2 * std::numbers::pi * 700 * double(at) / rate) : 0;
            const double x = std::clamp(tone + noise(random), -1.0, 1.0);
            block.push_back(std::int16_t(std::lround(x * 32767)));
        }
        std::fwrite(block.data(), sizeof(std::int16_t), block.size(), out);
    };
    while (at < total) {
        for (const char* c = paris; *c && at < total; ++c) {
            if (*c == ' ') add(false, 2);
            else {
                add(true, *c == '.' ? 1 : 3);
                add(false, 1);
            }
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

int readSound(double rate, std::size_t blockSize, const char* path, bool live) {
    std::FILE* in = std::fopen(path, "rb");
    if (!in) {
        std::perror(path);
        return 1;
    }
    // Read ahead in large pieces, however small the blocks handed to the decoder.
    std::vector<char> buffer(1 << 20);
    std::setvbuf(in, buffer.data(), _IOFBF, buffer.size());
    recording::RecordingDecoder decoder(rate);
    if (live) decoder.readLive();
    std::vector<std::int16_t> raw(blockSize);
    std::vector<float> samples(blockSize);
    std::int64_t total = 0;
    std::size_t notation = 0;
    double decoding = 0;
    for (;;) {
        const std::size_t n = std::fread(raw.data(), sizeof(std::int16_t), blockSize, in);
        if (n == 0) break;
        const std::int16_t* from = raw.data();
        float* to = samples.data();
        for (std::size_t i = 0; i < n; ++i) to[i] = float(from[i]) * (1.0f / 32768);
        const double start = processorSeconds();
        decoder.feed(std::span(samples).first(n));
        notation += std::size_t(decoder.takeMorse().size());
        decoding += processorSeconds() - start;
        total += std::int64_t(n);
    }
    std::fclose(in);
    const double start = processorSeconds();
    const recording::RecordingResult result = decoder.finish();
    decoding += processorSeconds() - start;
    notation += std::size_t(result.morse.size());
    const double seconds = double(total) / rate;
    std::printf("%zu %.3f %.4f\n", notation, 1e9 * decoding / double(std::max<std::int64_t>(total, 1)),
                100 * decoding / std::max(seconds, 1e-9));
    return result.decoded() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (argc == 5 && what == "write") return writeSound(std::atof(argv[2]), std::atof(argv[3]), argv[4]);
    const bool live = argc == 6 && std::string(argv[5]) == "live";
    if ((argc == 5 || live) && what == "read") {
        return readSound(std::atof(argv[2]), std::size_t(std::max(1, std::atoi(argv[3]))), argv[4], live);
    }
    std::fputs("usage: recording_cost write RATE SECONDS FILE | read RATE BLOCK FILE [live]\n", stderr);
    return 2;
}
