// Morse read live from an input that hands its samples over in blocks, as a sound device does.
#include "support/ScriptedAudioInput.h"
#include "sound/listen/AudioInput.h"
#include "sound/listen/LiveReading.h"
#include "sound/recording/KeyedTone.h"
#include "sound/recording/RecordingDecoder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <random>

using keying_test::ShippedMorse;
using listen::LiveReading;
using listen_test::ScriptedAudioInput;

namespace {

// When each letter of spaced notation ends (its last element's end) and how long the gap after
// it is, in seconds from the start of a sound made with `lead` seconds of silence before it.
struct LetterEnd {
    double at, gap;
};

std::vector<LetterEnd> letterEnds(const QString& morse, double wpm, double lead) {
    const double unit = 1.2 / wpm;
    std::vector<LetterEnd> ends;
    qsizetype i = 0;
    double t = lead;
    while (i < morse.size()) {
        if (morse[i] == u' ') {
            qsizetype run = 0;
            while (i < morse.size() && morse[i] == u' ') ++i, ++run;
            if (run >= 3 && !ends.empty() && ends.back().gap == 0) ends.back().gap = double(run) * unit;
            t += double(run) * unit;
            continue;
        }
        t += (morse[i] == u'-' ? 3 : 1) * unit;
        ++i;
        if (i == morse.size() || morse.mid(i, 3) == QStringLiteral("   ")) ends.push_back({t, 0});
    }
    if (!ends.empty() && ends.back().gap == 0) ends.back().gap = 3 * unit;
    return ends;
}

// Letters of spaced notation that are complete: each followed by a letter gap.
qsizetype completeLetters(const QString& morse) {
    qsizetype letters = 0;
    for (qsizetype i = 0; i + 3 <= morse.size(); ++i) {
        if (morse[i] != u' ' && morse.mid(i + 1, 3) == QStringLiteral("   ")) ++letters;
    }
    return letters;
}

struct Heard {
    QString morse;
    // For each piece handed on: the notation read so far and the seconds of sound read then.
    std::vector<std::pair<QString, double>> pieces;
    QString failure;
    bool ended = false;
};

Heard listenTo(const std::vector<float>& samples, double rate, std::uint32_t seed, std::size_t largestBlock,
               const recording::DecoderLocks& locks = {}) {
    auto owned = std::make_unique<ScriptedAudioInput>(rate);
    ScriptedAudioInput& input = *owned;
    LiveReading reading(std::move(owned), locks);
    Heard heard;
    QObject::connect(&reading, &LiveReading::morseRead, [&](const QString& morse) {
        heard.morse += morse;
        heard.pieces.emplace_back(heard.morse, reading.secondsRead());
    });
    QObject::connect(&reading, &LiveReading::ended, [&](const QString& failure) {
        heard.failure = failure;
        heard.ended = true;
    });
    EXPECT_TRUE(reading.start());
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> size(1, largestBlock);
    for (std::size_t at = 0; at < samples.size();) {
        const std::size_t n = std::min(size(random), samples.size() - at);
        input.play(std::span(samples).subspan(at, n));
        at += n;
    }
    reading.stop();
    return heard;
}

sound::ToneSettings toneAt(int wpm, int pitch, int rate) {
    sound::ToneSettings settings;
    settings.wpm = wpm;
    settings.pitch = pitch;
    settings.sampleRate = rate;
    return settings;
}


struct Case {
    int wpm, pitch, rate;
    std::optional<double> lockedWpm;
};
const QString kText = "CQ CQ DE DL1ABC DL1ABC PSE K THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";
const Case kCases[] = {{20, 700, 48000, {}}, {30, 600, 44100, {}}, {15, 800, 8000, 15.0}};

}  // namespace

// Blocks of any size, as devices deliver them (up to 50 ms), give what the file decoder reads
// of the same sound.
TEST(LiveReadingTest, BlocksFromADeviceReadAsTheFile) {
    const ShippedMorse morse("International.dic");
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.wpm << " WPM at " << c.rate << " Hz");
        const std::vector<float> samples = recording_test::generatedSound(morse.toMorse(kText), toneAt(c.wpm, c.pitch, c.rate));
        const recording::DecoderLocks locks{c.lockedWpm, {}};
        const QString whole = recording::decodeSamples(samples, c.rate, engine::morse::Layout::Spaced, locks).morse;
        ASSERT_EQ(morse.toText(whole).simplified(), kText);
        for (const std::uint32_t seed : {1u, 2u}) {
            const Heard heard = listenTo(samples, c.rate, seed, std::size_t(c.rate / 20), locks);
            EXPECT_TRUE(heard.ended);
            EXPECT_TRUE(heard.failure.isEmpty());
            EXPECT_EQ(heard.morse, whole);
        }
    }
}

// Each letter appears within the gap after it and a tenth of a second (when it appears against
// when its sound ended), the first one too: the silence after a letter ends it, without the
// next mark, and the first speed comes from the first letter.
TEST(LiveReadingTest, EachLetterComesWithinItsGapAndATenthOfASecond) {
    const ShippedMorse morse("International.dic");
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.wpm << " WPM at " << c.rate << " Hz");
        const QString notation = morse.toMorse(kText);
        const std::vector<float> samples = recording_test::generatedSound(notation, toneAt(c.wpm, c.pitch, c.rate));
        const Heard heard = listenTo(samples, c.rate, 1, std::size_t(c.rate / 20), {c.lockedWpm, {}});
        const std::vector<LetterEnd> ends = letterEnds(notation, c.wpm, 0.5);
        double worst = -1;
        for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
            const auto shown = std::find_if(heard.pieces.begin(), heard.pieces.end(), [&](const auto& piece) {
                return completeLetters(piece.first) > qsizetype(k);
            });
            ASSERT_NE(shown, heard.pieces.end());
            const double latency = shown->second - ends[k].at;
            worst = std::max(worst, latency - ends[k].gap);
            EXPECT_LE(latency, ends[k].gap + 0.1) << "letter " << k;
        }
        RecordProperty("worstBeyondGapMs", int(worst * 1000));
    }
}

// Farnsworth spacing, its letter gaps longer than the middle between three and seven dots:
// letters come from the first one on, the first words may be split at their letter gaps, and
// from the first forty marks on the gaps are read as the file reading reads them.
TEST(LiveReadingTest, FarnsworthSpacingIsReadAsTheFileReadsItOnceMeasured) {
    const ShippedMorse morse("International.dic");
    for (const auto& [wpm, overall] : {std::pair{25, 12}, std::pair{20, 10}}) {
        SCOPED_TRACE(testing::Message() << wpm << " WPM, Farnsworth " << overall);
        sound::ToneSettings settings = toneAt(wpm, 700, 8000);
        settings.farnsworthWpm = overall;
        const std::vector<float> samples = recording_test::generatedSound(morse.toMorse(kText), settings);
        ASSERT_EQ(morse.toText(recording::decodeSamples(samples, 8000).morse).simplified(), kText);
        const QString read = morse.toText(listenTo(samples, 8000, 1, 400).morse).simplified();
        EXPECT_EQ(QString(read).remove(u' '), QString(kText).remove(u' '));
        EXPECT_TRUE(read.endsWith(kText.mid(kText.indexOf("PSE")))) << read.toStdString();
    }
}

// A second station at another speed, after a pause or none, is read at its own speed from its
// first letters (the marks unlike the first station's wait until they can be measured); what
// the first station sent was handed out as it came and stays.
TEST(LiveReadingTest, AStepOfTheSpeedIsReadFromTheNewStationsFirstLetters) {
    const ShippedMorse morse("International.dic");
    const QString first = "CQ CQ DE DL1ABC DL1ABC PSE K";
    const QString second = "R R TNX FER CALL UR RST 579 579 NAME JOHN QTH LONDON";
    struct Step {
        int from, to;
        double pauseSeconds;
    };
    for (const Step c : {Step{15, 30, 1.5}, Step{30, 15, 1.5}, Step{15, 30, 0}, Step{30, 15, 0}, Step{20, 40, 0},
                         Step{36, 18, 0}, Step{12, 24, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " then " << c.to << " WPM, " << c.pauseSeconds << " s between");
        std::vector<float> samples = recording_test::generatedSound(morse.toMorse(first) + "       ", toneAt(c.from, 700, 11025));
        const std::vector<float> next =
            recording_test::generatedSound(morse.toMorse(second), toneAt(c.to, 700, 11025), c.pauseSeconds);
        samples.insert(samples.end(), next.begin(), next.end());
        recording_test::addNoise(samples, 11025, toneAt(20, 700, 11025).volume, 10, 11025 / 2.0, std::uint32_t(c.from + c.to));
        const QString read = morse.toText(listenTo(samples, 11025, 1, 11025 / 20).morse).simplified();
        EXPECT_TRUE(read.startsWith(first + " ")) << read.toStdString();
        // The first letter of the new station may be read before there is enough of it to measure.
        EXPECT_TRUE(read.endsWith(second.mid(1))) << read.toStdString();
    }
}

// The tone is looked for from the first second on, so noise alone must not pass for one; told
// the pitch, the reading waits for the keying however long the noise before it lasts.
TEST(LiveReadingTest, NoiseIsNoToneAndAToldPitchWaitsForTheKeying) {
    const ShippedMorse morse("International.dic");
    for (const int rate : {8000, 48000}) {
        SCOPED_TRACE(rate);
        for (const std::uint32_t seed : {1u, 2u, 3u}) {
            EXPECT_EQ(listenTo(recording_test::whiteNoise(15, rate, 0.1, seed), rate, seed, std::size_t(rate / 20)).morse, "");
        }
        const QString text = "CQ DE DL1ABC K";
        std::vector<float> samples = recording_test::generatedSound(morse.toMorse(text), toneAt(20, 700, rate), 4);
        recording_test::addNoise(samples, rate, toneAt(20, 700, rate).volume, 10, 1000, 1);
        EXPECT_EQ(morse.toText(listenTo(samples, rate, 1, std::size_t(rate / 20), {{}, 700.0}).morse).simplified(), text);
    }
}

// A device that goes away ends the reading and says why; what was read stays. One that cannot
// start says why and reads nothing.
TEST(LiveReadingTest, ADeviceThatFailsEndsTheReadingWithWhatWasRead) {
    const ShippedMorse morse("International.dic");
    const std::vector<float> samples = recording_test::generatedSound(morse.toMorse(kText), toneAt(25, 700, 8000));
    auto owned = std::make_unique<ScriptedAudioInput>(8000);
    ScriptedAudioInput& input = *owned;
    LiveReading reading(std::move(owned));
    QString read;
    QObject::connect(&reading, &LiveReading::morseRead, [&](const QString& piece) { read += piece; });
    QSignalSpy ended(&reading, &LiveReading::ended);
    ASSERT_TRUE(reading.start());
    input.play(std::span(samples).first(samples.size() * 2 / 3));
    input.unplug();
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].toString(), "Scripted input is no longer there.");
    EXPECT_FALSE(reading.running());
    EXPECT_TRUE(kText.startsWith(morse.toText(read).simplified().left(20))) << morse.toText(read).toStdString();
    EXPECT_GT(morse.toText(read).simplified().size(), 20);
    reading.stop();  // nothing more
    EXPECT_EQ(ended.size(), 1);

    LiveReading refused(std::make_unique<ScriptedAudioInput>(8000, false));
    EXPECT_FALSE(refused.start());
    EXPECT_EQ(refused.errorString(), "Scripted input refuses to start.");
    EXPECT_FALSE(refused.running());
}

// --seconds: the reading ends by itself after that much sound, whatever the blocks.
TEST(LiveReadingTest, ReadingEndsAfterItsTime) {
    auto owned = std::make_unique<ScriptedAudioInput>(8000);
    ScriptedAudioInput& input = *owned;
    LiveReading reading(std::move(owned));
    reading.stopAfter(1.5);
    QSignalSpy ended(&reading, &LiveReading::ended);
    ASSERT_TRUE(reading.start());
    const std::vector<float> block(3000, 0.0f);
    for (int i = 0; i < 10; ++i) input.play(block);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_DOUBLE_EQ(reading.secondsRead(), 1.5);
    EXPECT_FALSE(input.started());
}

// The free reading of dashes alone learns them for dots, and then reads the text after them
// wrongly; a reset of the learning where the text begins reads it right, and so does a lock of
// the speed, from where it is given.
TEST(LiveReadingTest, ALockAndAResetTakeEffectFromWhereTheyAreGiven) {
    const ShippedMorse morse("International.dic");
    const QString dashes = QString("T ").repeated(50).trimmed();
    const QString text = "CQ CQ DE DL1ABC DL1ABC PSE K";
    const std::vector<float> first = recording_test::generatedSound(morse.toMorse(dashes) + "       ", toneAt(20, 700, 8000));
    const std::vector<float> second = recording_test::generatedSound(morse.toMorse(text), toneAt(20, 700, 8000), 0);
    std::vector<float> samples = first;
    samples.insert(samples.end(), second.begin(), second.end());
    struct Case {
        const char* what;
        std::optional<recording::DecoderLocks> atStart, atText;
        QString read;  // what the reading ends with; empty: not the text
    };
    const recording::DecoderLocks free, at20{20.0, {}};
    const Case cases[] = {
        {"free", {}, {}, ""},
        {"reset where the text begins", {}, free, text},
        {"speed locked where the text begins", {}, at20, text},
        {"speed locked from the start", at20, {}, dashes + " " + text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto owned = std::make_unique<ScriptedAudioInput>(8000);
        ScriptedAudioInput& input = *owned;
        LiveReading reading(std::move(owned));
        QString read;
        QObject::connect(&reading, &LiveReading::morseRead, [&](const QString& piece) { read += piece; });
        if (c.atStart) reading.restart(*c.atStart);
        ASSERT_TRUE(reading.start());
        auto play = [&](const std::vector<float>& part) {
            for (std::size_t at = 0; at < part.size(); at += 400) {
                input.play(std::span(part).subspan(at, std::min<std::size_t>(400, part.size() - at)));
            }
        };
        play(first);
        if (c.atText) reading.restart(*c.atText);
        play(second);
        reading.stop();
        const QString heard = morse.toText(read).simplified();
        if (c.read.isEmpty()) {
            EXPECT_FALSE(heard.endsWith(text));
        } else {
            EXPECT_TRUE(heard.endsWith(c.read)) << heard.toStdString();
        }
    }
}
