// The passband's spectrum on generated tones: where a tone's power lies and how strong it reads,
// and which keyed tone is the strongest.
#include "sound/passband/PassbandAnalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using passband::PassbandAnalyser;
using passband::SpectrumRow;

namespace {

struct Tone {
    double hz;
    double amplitude;
    // On for 60 ms, off for 60 ms, on for 180 ms, off for 180 ms, ... (a little slower, and
    // later, the higher the tone, so that no two tones are keyed together as one station's
    // splatter is).
    bool keyed;
    double keyedAs = 0;  // keyed with the tone of this pitch instead (as its splatter is)
};

std::vector<float> sound(double rate, double seconds, const std::vector<Tone>& tones, double noise = 0,
                         std::uint32_t seed = 1) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, noise > 0 ? noise : 1);
    std::vector<float> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / rate;
        double x = noise > 0 ? gauss(random) : 0;
        for (const Tone& tone : tones) {
            const double keying = tone.keyedAs > 0 ? tone.keyedAs : tone.hz;
            const double slower = 1 + keying / 10000;
            const double cycle = std::fmod(t / slower + keying / 10000, 0.48);
            const bool on = !tone.keyed || cycle < 0.06 || (cycle >= 0.12 && cycle < 0.30);
            if (on) x += tone.amplitude * std::sin(2 * std::numbers::pi * tone.hz * t);
        }
        samples[i] = float(x);
    }
    return samples;
}

std::vector<SpectrumRow> rowsOf(PassbandAnalyser& analyser, const std::vector<float>& samples, std::size_t block) {
    std::vector<SpectrumRow> rows;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        analyser.feed(std::span(samples).subspan(at, std::min(block, samples.size() - at)));
        for (SpectrumRow& row : analyser.takeRows()) rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// A sine of amplitude 0.5 reads -6 dB in its own band (less by at most the Hann window's 1.4 dB
// between two bands), whatever the sample rate; the rows come 25 times a second.
TEST(PassbandAnalyser, ASteadyToneIsTheLoudestBandOfEveryRowAtItsLevel) {
    struct Case {
        double rate, hz;
    };
    for (const Case c : {Case{8000, 300}, Case{22050, 700}, Case{44100, 1234}, Case{48000, 1900}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, tone " << c.hz);
        PassbandAnalyser analyser(c.rate);
        EXPECT_LE(analyser.firstHz(), PassbandAnalyser::LowestHz + analyser.binHz());
        EXPECT_GE(analyser.firstHz() + double(analyser.bands()) * analyser.binHz(), PassbandAnalyser::HighestHz);
        const std::vector<SpectrumRow> rows = rowsOf(analyser, sound(c.rate, 2, {{c.hz, 0.5, false}}), 1000);
        // 25 a second, from the first whole frame on
        EXPECT_GE(rows.size(), 48u);
        EXPECT_LE(rows.size(), 50u);
        for (const SpectrumRow& row : rows) {
            const auto loudest = std::max_element(row.decibels.begin(), row.decibels.end());
            EXPECT_EQ(std::distance(row.decibels.begin(), loudest), std::lround(row.bandOf(c.hz)));
            EXPECT_NEAR(*loudest, -6.02 - 0.7, 0.75);
        }
    }
}

TEST(PassbandAnalyser, BlocksOfAnySizeGiveTheSameRows) {
    const std::vector<float> samples = sound(11025, 1.5, {{650, 0.3, true}}, 0.05);
    PassbandAnalyser whole(11025);
    const std::vector<SpectrumRow> expected = rowsOf(whole, samples, samples.size());
    ASSERT_GE(expected.size(), 35u);
    for (const std::size_t block : {std::size_t(1), std::size_t(97), std::size_t(5000)}) {
        PassbandAnalyser analyser(11025);
        const std::vector<SpectrumRow> rows = rowsOf(analyser, samples, block);
        ASSERT_EQ(rows.size(), expected.size()) << block;
        for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].decibels, expected[r].decibels) << block << " " << r;
    }
}

// What automatic frequency control follows: the strongest tone that is keyed, not a louder
// steady one, nor noise.
TEST(PassbandAnalyser, TheStrongestKeyedToneIsFoundAndNothingWhereNoneIsKeyed) {
    struct Case {
        const char* what;
        std::vector<Tone> tones;
        double noise;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"one keyed tone in noise", {{900, 0.1, true}}, 0.1, 900},
        {"beside a louder steady tone", {{900, 0.1, true}, {500, 0.5, false}}, 0.05, 900},
        {"the stronger of two keyed tones", {{600, 0.05, true}, {1400, 0.2, true}}, 0.05, 1400},
        {"a steady tone alone", {{800, 0.3, false}}, 0.05, std::nullopt},
        {"noise alone", {}, 0.2, std::nullopt},
        {"silence", {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PassbandAnalyser analyser(22050);
        EXPECT_FALSE(analyser.strongestKeyedTone());
        rowsOf(analyser, sound(22050, 4, c.tones, c.noise), 2205);
        const std::optional<double> found = analyser.strongestKeyedTone();
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << found.value_or(0);
        if (!found) continue;
        EXPECT_NEAR(*found, *c.expected, analyser.binHz() / 4);
        const std::optional<double> snr = analyser.signalToNoise(*found);
        ASSERT_TRUE(snr);
        EXPECT_GT(*snr, 20);
    }
}

// What all-signals listening reads: every keyed tone, the strongest first, each once (not the
// skirt of a strong one), none that is steady, and no more than asked for.
TEST(PassbandAnalyser, EveryKeyedToneIsFoundOnce) {
    struct Case {
        const char* what;
        std::vector<Tone> tones;
        std::size_t most;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"three keyed tones and a steady one",
         {{500, 0.02, true}, {900, 0.2, true}, {1200, 0.5, false}, {1700, 0.05, true}}, 8, {900, 1700, 500}},
        {"a strong tone beside a weak one 250 Hz away", {{800, 0.5, true}, {1050, 0.05, true}}, 8, {800, 1050}},
        {"a strong tone and a faint one keyed with it", {{900, 0.5, true}, {1500, 0.02, true, 900}}, 8, {900}},
        {"the strongest two of three", {{400, 0.1, true}, {700, 0.3, true}, {1000, 0.2, true}}, 2, {700, 1000}},
        {"noise alone", {}, 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PassbandAnalyser analyser(22050);
        rowsOf(analyser, sound(22050, 4, c.tones, 0.01), 2205);
        const std::vector<double> found = analyser.keyedTones(c.most);
        ASSERT_EQ(found.size(), c.expected.size());
        for (std::size_t k = 0; k < found.size(); ++k) EXPECT_NEAR(found[k], c.expected[k], analyser.binHz() / 2);
    }
}

// Noise of a known level in each band: the keyed tone's loud level over it.
TEST(PassbandAnalyser, TheSignalToNoiseRatioGrowsWithTheTone) {
    PassbandAnalyser weak(22050), strong(22050);
    rowsOf(weak, sound(22050, 4, {{1000, 0.02, true}}, 0.05, 3), 4096);
    rowsOf(strong, sound(22050, 4, {{1000, 0.2, true}}, 0.05, 3), 4096);
    ASSERT_TRUE(weak.signalToNoise(1000) && strong.signalToNoise(1000));
    EXPECT_NEAR(*strong.signalToNoise(1000) - *weak.signalToNoise(1000), 20, 2);
    EXPECT_FALSE(weak.signalToNoise(5000));
}
