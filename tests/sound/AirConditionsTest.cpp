// The conditions on the air, measured on the sound they make: the noise's ratio to the signal
// in its band, the depth and pace of the fading, the other station's pitch, speed and level, the
// spread of a sloppy fist; and a seed that gives the same samples again.
#include "sound/AirConditions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

using sound::AirConditions;
using sound::AirSound;
using sound::ToneSettings;

namespace {

constexpr int kRate = 8000;

ToneSettings tone(int wpm, int pitch = 600) {
    ToneSettings s;
    s.sampleRate = kRate;
    s.wpm = wpm;
    s.pitch = pitch;
    s.volume = 0.8;
    return s;
}

std::vector<float> samplesOf(AirSound& sound) {
    std::vector<float> all;
    std::vector<float> block(1000);
    for (qsizetype n; (n = sound.read(block.data(), qsizetype(block.size()))) > 0;) all.insert(all.end(), block.begin(), block.begin() + n);
    return all;
}

QString repeated(const QString& piece, int times) { return piece.repeated(times); }

// The power of `n` samples from `first` that lies between `low` and `high` Hz.
double powerInBand(const std::vector<float>& x, std::size_t first, std::size_t n, double low, double high) {
    double sum = 0;
    for (auto k = std::size_t(std::ceil(low * double(n) / kRate)); double(k) <= high * double(n) / kRate; ++k) {
        std::complex<double> bin = 0;
        const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * double(k) / double(n));
        std::complex<double> w = 1;
        for (std::size_t i = 0; i < n; ++i, w *= turn) bin += double(x[first + i]) * w;
        sum += std::norm(bin);
    }
    return 2 * sum / (double(n) * double(n));
}

double peakIn(const std::vector<float>& x, double from, double to) {
    float peak = 0;
    for (auto i = std::size_t(from * kRate); i < std::size_t(to * kRate) && i < x.size(); ++i) peak = std::max(peak, std::abs(x[i]));
    return peak;
}

// Where the tone stands above `level`, in seconds: the zero crossings of the tone bridged.
struct ToneRun {
    double start, length;
};
std::vector<ToneRun> marksOf(const std::vector<float>& x, double level, double from = 0, double to = 1e9) {
    std::vector<ToneRun> runs;
    const auto bridge = std::size_t(0.003 * kRate);
    std::size_t lastAbove = 0;
    bool in = false;
    std::size_t start = 0;
    for (auto i = std::size_t(from * kRate); i < x.size() && double(i) < to * kRate; ++i) {
        if (std::abs(x[i]) < level) {
            if (in && i - lastAbove > bridge) {
                runs.push_back({double(start) / kRate, double(lastAbove + 1 - start) / kRate});
                in = false;
            }
            continue;
        }
        if (!in) start = i;
        in = true;
        lastAbove = i;
    }
    return runs;
}

double mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); }
double variation(const std::vector<double>& v) {
    const double m = mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / double(v.size() - 1)) / m;
}

}  // namespace

// Dashes at 5 WPM: 0.72 s of tone, 0.72 s apart; the middle half second of each is measured.
TEST(AirConditionsTest, NoiseStandsAtTheAskedRatioToTheSignalWithinItsBand) {
    const struct {
        double snrDb;
        int bandwidthHz;
    } cases[] = {{10, 500}, {0, 250}, {20, 1000}, {3, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.snrDb << " dB in " << c.bandwidthHz << " Hz");
        AirConditions conditions;
        conditions.snrDb = c.snrDb;
        conditions.bandwidthHz = c.bandwidthHz;
        AirSound sound(repeated(QStringLiteral("–   "), 16), tone(5), conditions);
        const std::vector<float> x = samplesOf(sound);
        const double low = 600 - c.bandwidthHz / 2.0, high = 600 + c.bandwidthHz / 2.0;
        double marks = 0, gaps = 0;
        const auto window = std::size_t(0.5 * kRate);
        for (int i = 0; i < 15; ++i) {
            marks += powerInBand(x, std::size_t((i * 1.44 + 0.11) * kRate), window, low, high);
            gaps += powerInBand(x, std::size_t((i * 1.44 + 0.83) * kRate), window, low, high);
        }
        EXPECT_NEAR(10 * std::log10((marks - gaps) / gaps), c.snrDb, 0.5);
        const double signal = std::pow(sound.mixGain() * 0.8, 2) / 2;
        EXPECT_NEAR((marks - gaps) / 15, signal, 0.1 * signal) << "the signal as loud as the mix says";
        EXPECT_LE(*std::max_element(x.begin(), x.end()), 1.0f);
    }
}

// Dashes at 40 WPM, one every 0.18 s; the loudest and the softest say the depth, the dips the pace.
TEST(AirConditionsTest, FadingSinksByItsDepthAtAboutItsRate) {
    const struct {
        double depthDb, rateHz;
    } cases[] = {{20, 0.5}, {6, 0.2}, {30, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depthDb << " dB at " << c.rateHz << " Hz");
        AirConditions conditions;
        conditions.fadeDepthDb = c.depthDb;
        conditions.fadeRateHz = c.rateHz;
        conditions.seed = 4;
        AirSound sound(repeated(QStringLiteral("–   "), 400), tone(40), conditions);
        const std::vector<float> x = samplesOf(sound);
        std::vector<double> levels;
        for (int i = 0; i < 400; ++i) levels.push_back(20 * std::log10(peakIn(x, i * 0.18 + 0.02, i * 0.18 + 0.07) / 0.8));
        const auto [softest, loudest] = std::minmax_element(levels.begin(), levels.end());
        EXPECT_NEAR(*loudest, 0, 0.3);
        EXPECT_NEAR(*loudest - *softest, c.depthDb, 0.06 * c.depthDb);
        int dips = 0;
        bool down = false;
        for (double level : levels) {
            if (!down && level < -c.depthDb * 0.75) ++dips;
            down = level < -c.depthDb * 0.25 ? (down || level < -c.depthDb * 0.75) : false;
        }
        const double expected = c.rateHz * 72;
        EXPECT_NEAR(dips, expected, 0.2 * expected + 1);
    }
}

// One dash, then 24 s in which only the other station is heard.
TEST(AirConditionsTest, TheOtherStationIsHeardAtItsPitchSpeedAndLevel) {
    const struct {
        int pitch, wpm;
        double levelDb;
    } cases[] = {{850, 30, -6}, {450, 15, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " Hz");
        AirConditions conditions;
        conditions.qrmMorse = QStringLiteral("– · – ·   – – · –");
        conditions.qrmPitch = c.pitch;
        conditions.qrmWpm = c.wpm;
        conditions.qrmLevelDb = c.levelDb;
        // The other station starts with the signal: the first dash is measured where it sounds alone.
        AirSound quiet(QStringLiteral("–") + QString(400, u' '), tone(20), {});
        AirSound sound(QStringLiteral("–") + QString(400, u' '), tone(20), conditions);
        const std::vector<float> x = samplesOf(sound);
        const double signalPeak = sound.mixGain() * 0.8;
        const double qrmPeak = peakIn(x, 1, 24);
        EXPECT_NEAR(20 * std::log10(qrmPeak / signalPeak), c.levelDb, 0.3);

        const std::vector<ToneRun> marks = marksOf(x, qrmPeak / 2, 1, 24);
        ASSERT_GT(marks.size(), 16u);
        double shortest = 1e9;
        int crossings = 0;
        double sounding = 0;
        for (const ToneRun& m : marks) {
            shortest = std::min(shortest, m.length);
            const auto a = std::size_t(m.start * kRate), b = std::size_t((m.start + m.length) * kRate);
            for (std::size_t i = a + 1; i < b; ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
            sounding += m.length;
        }
        EXPECT_NEAR(crossings / (2 * sounding), c.pitch, 0.01 * c.pitch);
        EXPECT_NEAR(shortest, 1.2 / c.wpm, 0.05 * 1.2 / c.wpm) << "its dot at its own speed";
        EXPECT_EQ(quiet.totalSamples(), sound.totalSamples()) << "as long as the signal alone";
    }
}

// 300 dots at 20 WPM: a dot and the gap after it should each be 60 ms.
TEST(AirConditionsTest, ASloppyFistSpreadsTheLengthsByItsSpread) {
    for (double spread : {0.0, 0.1, 0.25}) {
        SCOPED_TRACE(spread);
        AirConditions conditions;
        conditions.fistSpread = spread;
        AirSound sound(repeated(QStringLiteral("· "), 300), tone(20), conditions);
        const std::vector<float> x = samplesOf(sound);
        const std::vector<ToneRun> marks = marksOf(x, 0.4);
        ASSERT_EQ(marks.size(), 300u);
        std::vector<double> dots, gaps;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            dots.push_back(marks[i].length);
            if (i > 0) gaps.push_back(marks[i].start - marks[i - 1].start - marks[i - 1].length);
        }
        EXPECT_NEAR(mean(dots), 0.06, 0.06 * 0.05);
        EXPECT_NEAR(mean(gaps), 0.06, 0.06 * 0.05);
        EXPECT_NEAR(variation(dots), spread, 0.03);
        EXPECT_NEAR(variation(gaps), spread, 0.03);
    }
}

TEST(AirConditionsTest, TheSameSeedGivesTheSameSamplesAndTheLengthIsKnownBeforehand) {
    AirConditions conditions;
    conditions.snrDb = 3;
    conditions.fadeDepthDb = 10;
    conditions.qrmMorse = QStringLiteral("– · – ·");
    conditions.fistSpread = 0.2;
    conditions.seed = 77;
    const QString morse = QStringLiteral("– · – ·   – – · –       – · ·   · – · · ");
    AirSound first(morse, tone(25), conditions);
    AirSound again(morse, tone(25), conditions);
    const std::vector<float> samples = samplesOf(first);
    EXPECT_EQ(samples, samplesOf(again));
    EXPECT_EQ(first.totalSamples(), std::int64_t(samples.size()));

    conditions.seed = 78;
    AirSound other(morse, tone(25), conditions);
    const std::vector<float> otherSamples = samplesOf(other);
    EXPECT_NE(otherSamples, samples);
    EXPECT_EQ(other.totalSamples(), std::int64_t(otherSamples.size()));
    EXPECT_FALSE(AirConditions{}.any());
}
