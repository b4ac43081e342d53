// The tone made from Morse: timing to the sample, pitch, envelope, and no drift.
#include "SoundTestSupport.h"
#include "sound/KeyedTone.h"
#include "sound/ToneGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using sound::MorseSymbol;
using sound::ToneSettings;
using namespace sound_testing;

namespace {

ToneSettings settingsOf(int rate, int wpm, int farnsworth, int pitch) {
    ToneSettings s;
    s.sampleRate = rate;
    s.wpm = wpm;
    s.farnsworthWpm = farnsworth;
    s.pitch = pitch;
    return s;
}

// How long a symbol lasts, in seconds, by PARIS timing (a dot is 1.2 / wpm s) and the standard
// Farnsworth formula: with an overall speed s below the character speed c, the 19 spacing
// units of PARIS share ta = (60 c - 37.2 s) / (s c) seconds, so a character gap is 3 ta / 19
// and a word gap 7 ta / 19.
long double secondsOf(const MorseSymbol& symbol, const ToneSettings& s) {
    const long double c = s.wpm;
    const long double dot = 1.2L / c;
    switch (symbol.kind) {
    case MorseSymbol::Kind::Dot:
    case MorseSymbol::Kind::ElementGap: return dot;
    case MorseSymbol::Kind::Dash: return 3 * dot;
    case MorseSymbol::Kind::Spacing: break;
    }
    const long double extra = symbol.isWordGap() ? s.extraWordSpace * dot : 0;
    if (s.farnsworthWpm == 0) return symbol.units * dot + extra;
    const long double f = s.farnsworthWpm;
    const long double ta = (60 * c - 37.2L * f) / (f * c);
    return symbol.units * ta / 19 + extra;
}

// The exact times, in samples, at which the marks of `morse` begin and end.
std::vector<std::pair<long double, long double>> exactMarks(const QString& morse, const ToneSettings& s) {
    std::vector<std::pair<long double, long double>> marks;
    long double t = 0;
    for (const MorseSymbol& symbol : symbolsOf(morse)) {
        const long double next = t + secondsOf(symbol, s);
        if (symbol.isMark()) marks.emplace_back(t * s.sampleRate, next * s.sampleRate);
        t = next;
    }
    return marks;
}

// Where the tone's envelope crosses half of `level`, rising and falling, in samples between
// samples. The envelope of a sine of known frequency is read three samples at a time:
// x[n]² − x[n−1]·x[n+1] is a² · sin²(ω) for a sine of amplitude a.
std::vector<std::pair<double, double>> halfAmplitudePoints(const std::vector<float>& samples, int pitch, int rate,
                                                           double level) {
    const double sinOmega = std::sin(2 * std::numbers::pi * pitch / rate);
    std::vector<double> envelope(samples.size(), 0.0);
    for (std::size_t n = 1; n + 1 < samples.size(); ++n) {
        const double energy = double(samples[n]) * samples[n] - double(samples[n - 1]) * samples[n + 1];
        envelope[n] = std::sqrt(std::max(0.0, energy)) / sinOmega;
    }
    std::vector<std::pair<double, double>> marks;
    const double half = level / 2;
    for (std::size_t n = 1; n < envelope.size(); ++n) {
        const double a = envelope[n - 1] - half, b = envelope[n] - half;
        if ((a < 0) == (b < 0)) continue;
        const double at = double(n - 1) + a / (a - b);
        if (b >= 0) marks.emplace_back(at, 0.0);
        else if (!marks.empty()) marks.back().second = at;
    }
    return marks;
}

// The tone's frequency in a mark, from its zero crossings (placed between samples by linear
// interpolation).
double frequencyIn(const std::vector<float>& samples, const Mark& mark, int rate) {
    std::vector<double> crossings;
    for (std::int64_t i = mark.begin; i + 1 < mark.end; ++i) {
        const double a = samples[std::size_t(i)], b = samples[std::size_t(i + 1)];
        if ((a < 0) != (b < 0)) crossings.push_back(double(i) + a / (a - b));
    }
    if (crossings.size() < 3) return 0;
    return (double(crossings.size()) - 1) / 2 / ((crossings.back() - crossings.front()) / rate);
}

}  // namespace

TEST(ToneGenerator, MarksAndGapsLastWhatPARISTimingAndFarnsworthSayToTheSample) {
    struct Case {
        const char* text;
        ToneSettings settings;
    };
    const Case cases[] = {
        {"PARIS PARIS", settingsOf(44100, 20, 0, 600)},
        {"SOS <SK> 73", settingsOf(44100, 13, 0, 600)},  // a dot of 4070.77 samples
        {"CQ DX", settingsOf(8000, 60, 0, 1500)},
        {"E T", settingsOf(48000, 5, 0, 300)},
        {"PARIS PARIS", settingsOf(44100, 18, 10, 700)},
        {"THE QUICK FOX", settingsOf(22050, 25, 15, 1000)},
        {"PARIS PARIS", settingsOf(48000, 99, 0, 800)},
        {"PARIS PARIS", settingsOf(8000, 25, 4, 600)},
        {"CQ DE TEST", settingsOf(8000, 99, 2, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.settings.wpm << "/" << c.settings.farnsworthWpm
                                        << " WPM, " << c.settings.sampleRate << " Hz");
        const QString morse = morseOf(c.text);
        const std::vector<float> samples = render(morse, c.settings);
        const std::vector<Mark> marks = marksIn(samples);
        const auto expected = exactMarks(morse, c.settings);
        const std::int64_t rise = sound::MorseTiming(c.settings).riseSamples();
        ASSERT_EQ(marks.size(), expected.size());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            // Each end within half a sample of its exact time: no length is off by a sample or
            // more, and the errors do not add up. The rise begins at the start, the fall at the
            // end, and it takes a rise to die away.
            EXPECT_LE(std::abs(marks[i].begin - expected[i].first), 0.5L) << "mark " << i;
            EXPECT_LE(std::abs(marks[i].end - rise - expected[i].second), 0.5L) << "mark " << i;
        }
        for (const Mark& mark : marks) {
            EXPECT_NEAR(frequencyIn(samples, mark, c.settings.sampleRate), c.settings.pitch, c.settings.pitch * 0.002);
        }
    }
}

// Keying is timed between the half-amplitude points of the marks: there a dot lasts a dot and
// the gap after it a dot, whatever the rise, and the gaps of Farnsworth spacing and the extra
// word space last what they should.
TEST(ToneGenerator, MarksAndGapsLastTheirLengthsBetweenTheHalfAmplitudePoints) {
    struct Case {
        int wpm, farnsworth, extraWordSpace;
        double riseMs;
        double dotMs, letterGapMs, wordGapMs;
    };
    const Case cases[] = {
        {20, 0, 0, 5, 60, 180, 420},
        {40, 0, 0, 5, 30, 90, 210},
        {20, 0, 0, 15, 60, 180, 420},
        {99, 0, 0, 5, 1200.0 / 99, 3 * 1200.0 / 99, 7 * 1200.0 / 99},
        {99, 0, 0, 20, 1200.0 / 99, 3 * 1200.0 / 99, 7 * 1200.0 / 99},  // a rise longer than a dot
        // 25/4: the 19 spacing units of PARIS share 60 / 4 s less its 31 dots at 25 WPM.
        {25, 4, 0, 5, 48, 3 * (15000 - 31 * 48) / 19.0, 7 * (15000 - 31 * 48) / 19.0},
        {20, 0, 10, 5, 60, 180, 1020},
    };
    constexpr int rate = 48000;
    const QString morse = morseOf("E T");  // a dot, a letter gap, a word gap, a dash
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wpm << "/" << c.farnsworth << " WPM, extra " << c.extraWordSpace
                                        << ", rise " << c.riseMs << " ms");
        ToneSettings s = settingsOf(rate, c.wpm, c.farnsworth, 1000);
        s.extraWordSpace = c.extraWordSpace;
        s.riseMs = c.riseMs;
        const std::vector<float> samples = render(morse + morseOf("E"), s);
        const auto marks = halfAmplitudePoints(samples, s.pitch, rate, s.volume);
        ASSERT_EQ(marks.size(), 3u);
        const auto ms = [](double frames) { return frames * 1000 / rate; };
        EXPECT_NEAR(ms(marks[0].second - marks[0].first), c.dotMs, 0.05) << "the dot";
        EXPECT_NEAR(ms(marks[1].second - marks[1].first), 3 * c.dotMs, 0.05) << "the dash";
        // E T E: a letter gap and a word gap (the dictionary writes each character with its
        // letter gap, and a space as four more spaces).
        EXPECT_NEAR(ms(marks[1].first - marks[0].second), c.wordGapMs, 0.05) << "the word gap";
        EXPECT_NEAR(ms(marks[2].first - marks[1].second), c.letterGapMs, 0.05) << "the letter gap";
    }

    // The gap after a dot inside a letter.
    for (const int wpm : {20, 40}) {
        const std::vector<float> samples = render(morseOf("I"), settingsOf(rate, wpm, 0, 1000));
        const auto marks = halfAmplitudePoints(samples, 1000, rate, 0.8);
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_NEAR((marks[0].second - marks[0].first) * 1000 / rate, 1200.0 / wpm, 0.05) << wpm;
        EXPECT_NEAR((marks[1].first - marks[0].second) * 1000 / rate, 1200.0 / wpm, 0.05) << wpm;
    }
}

TEST(ToneGenerator, EveryMarkRisesAndFallsOnARaisedCosineWithoutAStep) {
    for (const int rate : {8000, 44100, 96000}) {
        for (const double riseMs : {1.0, 5.0, 12.0}) {
            ToneSettings s = settingsOf(rate, 25, 0, 1000);
            s.riseMs = riseMs;
            s.volume = 0.9;
            SCOPED_TRACE(testing::Message() << rate << " Hz, rise " << riseMs << " ms");
            const std::vector<float> samples = render(morseOf("TEST"), s);
            const double rise = riseMs * rate / 1000;
            // The biggest step between two samples of a sine of this amplitude, plus what the
            // rise adds to it; a tone switched on or off without a rise steps by up to 0.9.
            const double steepest = s.volume * (2 * std::numbers::pi * s.pitch / rate + std::numbers::pi / (2 * rise));
            double step = 0;
            for (std::size_t i = 1; i < samples.size(); ++i) step = std::max(step, double(std::abs(samples[i] - samples[i - 1])));
            EXPECT_LE(step, steepest * 1.001);
            const std::size_t period = std::size_t(std::ceil(double(rate) / s.pitch));
            for (const Mark& mark : marksIn(samples)) {
                const auto peak = [&](std::int64_t from, std::int64_t to) {
                    double p = 0;
                    for (std::int64_t i = from; i < to; ++i) p = std::max(p, double(std::abs(samples[std::size_t(i)])));
                    return p;
                };
                // Samples fall where they fall on the sine: the full height is that of the middle.
                const std::int64_t r = std::int64_t(std::llround(rise));
                const std::int64_t middle = (mark.begin + mark.end) / 2;
                const double full = peak(middle, middle + std::int64_t(period));
                EXPECT_GT(full, 0.8 * s.volume);
                EXPECT_LT(peak(mark.begin, mark.begin + std::max<std::int64_t>(1, r / 4)), 0.16 * full);
                EXPECT_GT(peak(mark.begin + r, mark.begin + r + std::int64_t(period)), 0.99 * full);
                EXPECT_LT(peak(mark.end - std::max<std::int64_t>(1, r / 4), mark.end), 0.16 * full);
            }
        }
    }
}

TEST(ToneGenerator, TenThousandWordsDoNotDrift) {
    QString paris = morseOf("PARIS ");
    QString text;
    for (int i = 0; i < 10000; ++i) text += paris;

    // Counted: PARIS is 50 units; at 13 WPM a unit is 1.2 / 13 s, 738.46 samples at 8000 Hz.
    EXPECT_EQ(sound::MorseLength::of(text, settingsOf(8000, 13, 0, 600), sound::MorseForm::Spaced),
              std::llround(10000.0L * 50 * 1.2L / 13 * 8000));
    // With Farnsworth spacing a word takes exactly 60 / s seconds.
    EXPECT_EQ(sound::MorseLength::of(text, settingsOf(44100, 15, 7, 600), sound::MorseForm::Spaced),
              10000LL * 60 * 44100 / 7);

    // Made, in blocks of an odd size: the same length, and the last word's marks where exact
    // time puts them.
    const ToneSettings s = settingsOf(8000, 13, 0, 600);
    sound::MorseSound sound(text, s);
    std::vector<std::int64_t> starts;
    sound.setSymbolStarted([&](const MorseSymbol& symbol, std::int64_t first) {
        if (symbol.isMark()) starts.push_back(first);
    });
    std::vector<float> block(10007);
    std::int64_t total = 0;
    while (const qsizetype got = sound.read(block.data(), qsizetype(block.size()))) total += got;
    EXPECT_EQ(total, sound.totalSamples());
    const auto lastWord = exactMarks(paris, s);
    ASSERT_EQ(starts.size(), lastWord.size() * 10000);
    const long double wordStart = 9999.0L * 50 * 1.2L / 13 * 8000;
    for (std::size_t i = 0; i < lastWord.size(); ++i) {
        EXPECT_LE(std::abs(starts[starts.size() - lastWord.size() + i] - (wordStart + lastWord[i].first)), 0.5L);
    }
}

TEST(ToneGenerator, ASelectionSoundsOnItsOwnWithThePositionsOfTheWholeText) {
    const QString morse = morseOf("EE TT");  // ".   .       -   -   "
    const ToneSettings s = settingsOf(8000, 20, 0, 600);
    sound::MorseSound part(morse, s, morse.indexOf('-'));
    std::vector<qsizetype> positions;
    part.setSymbolStarted([&](const MorseSymbol& symbol, std::int64_t) {
        if (symbol.isMark()) positions.push_back(symbol.position);
    });
    std::vector<float> samples(std::size_t(part.totalSamples()) + 10);
    EXPECT_EQ(part.read(samples.data(), qsizetype(samples.size())), part.totalSamples());
    EXPECT_EQ(positions, (std::vector<qsizetype>{morse.indexOf('-'), morse.lastIndexOf('-')}));
    // Two dashes and what follows them: 3 + 3 + 3 + 3 units of 60 ms.
    EXPECT_EQ(part.totalSamples(), 12 * 480);
}

TEST(KeyedTone, RisesFromTheNextSampleAfterAPressAndFallsToSilenceAfterTheRelease) {
    ToneSettings s = settingsOf(48000, 20, 0, 800);
    s.riseMs = 5;
    sound::KeyedTone tone(s);
    std::vector<float> samples(2400);
    tone.read(samples.data(), 480);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + 480, [](float x) { return x == 0; }));
    tone.setKeyDown(true);
    tone.read(samples.data(), 2400);
    double peak = 0;
    for (int i = 240; i < 2400; ++i) peak = std::max(peak, double(std::abs(samples[std::size_t(i)])));
    EXPECT_GT(peak, 0.99 * s.volume);
    EXPECT_GT(std::abs(samples[30]), 0);  // sounding within the first millisecond
    tone.setKeyDown(false);
    tone.read(samples.data(), 2400);
    EXPECT_TRUE(tone.isSilent());
    EXPECT_TRUE(std::all_of(samples.begin() + 241, samples.end(), [](float x) { return x == 0; }));
    double step = 0;
    for (std::size_t i = 1; i < 241; ++i) step = std::max(step, double(std::abs(samples[i] - samples[i - 1])));
    EXPECT_LT(step, s.volume * (2 * std::numbers::pi * 800 / 48000 + std::numbers::pi / 480) * 1.01);
}
