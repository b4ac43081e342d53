// Morse read from synthetic recordings: noisy, jittered, at drifting speeds, and recordings that
// hold no Morse at all.
#include "sound/recording/KeyedTone.h"
#include "sound/SoundFileWriter.h"
#include "sound/ToneGenerator.h"
#include "sound/recording/RecordingFile.h"
#include "sound/recording/RecordingDecoder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>

using keying_test::Hand;
using keying_test::ShippedMorse;
using recording::RecordingResult;
using recording_test::KeyedTone;

namespace {

// Strips spaces at the end only, so a stray space at the front or a doubled one between words
// still fails a comparison.
QString trimmedEnd(QString text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

// Takes the text through Morse, its rhythm and the hand's timing to a tone. The tone is returned
// unread, so calling all() on it gives the recording from its first sample.
KeyedTone recordingOf(const ShippedMorse& morse, const QString& text, const Hand& hand, const KeyedTone::Sound& sound) {
    return KeyedTone(keying_test::keyedBy(keying_test::rhythmOf(morse.toMorse(text)), hand), sound);
}

}  // namespace

TEST(RecordingDecoderTest, NoisyJitteredRecordingsAtDriftingSpeedsDecodeToTheirText) {
    const QString latin = "CQ CQ DE PARIS PARIS K THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 1234567890";
    struct Case {
        const char* dictionary;
        QString text;
        double rate, hz, startWpm, endWpm;
    };
    const Case cases[] = {
        {"International.dic", latin, 44100, 700, 18, 26},
        {"International.dic", latin, 8000, 1450, 26, 18},
        {"International.dic", keying_test::latinSentence(), 48000, 320, 20, 20},
        {"Russian.dic", keying_test::russianSentence(), 22050, 1000, 18, 26},
        {"International.dic", latin, 44100, 800, 60, 60},
        {"International.dic", "CQ DE PARIS K", 44100, 700, 80, 80},
        {"International.dic", keying_test::latinSentence(), 8000, 600, 5, 5},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message() << c.rate << " Hz, tone " << c.hz << " Hz, seed " << seed);
            const ShippedMorse morse(c.dictionary);
            KeyedTone::Sound sound;
            sound.rate = c.rate;
            sound.hz = c.hz;
            sound.snrDb = 10;
            sound.seed = seed;
            const RecordingResult result = recording::decodeSamples(
                recordingOf(morse, c.text, Hand{c.startWpm, c.endWpm, 0.2, seed}, sound).all(), c.rate);
            ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
            EXPECT_EQ(trimmedEnd(morse.toText(result.morse)), c.text);
            EXPECT_NEAR(result.toneHz, c.hz, 10);
            EXPECT_NEAR(result.lastWpm, c.endWpm, c.endWpm * 0.15);
            EXPECT_TRUE(result.reason().isEmpty());
        }
    }
}

// What the program's own tone generator makes, Farnsworth spacing too, in white noise.
TEST(RecordingDecoderTest, SoundOfTheToneGeneratorDecodes) {
    const QString text = "CQ CQ DE PARIS PARIS 73 K";
    const ShippedMorse morse("International.dic");
    struct Case {
        int wpm, farnsworth, pitch, rate;
    };
    for (const Case c : {Case{20, 0, 600, 44100}, Case{25, 15, 800, 8000}, Case{12, 5, 1200, 22050}, Case{40, 0, 450, 48000}}) {
        SCOPED_TRACE(testing::Message() << c.wpm << " WPM, Farnsworth " << c.farnsworth);
        sound::ToneSettings settings;
        settings.wpm = c.wpm;
        settings.farnsworthWpm = c.farnsworth;
        settings.pitch = c.pitch;
        settings.sampleRate = c.rate;
        sound::MorseSound generated(morse.toMorse(text), settings);
        std::vector<float> samples(std::size_t(generated.totalSamples()));
        // The buffer is sized from the announced total and then cut to what read delivered, so no
        // unwritten samples reach the decoder.
        samples.resize(std::size_t(generated.read(samples.data(), qsizetype(samples.size()))));
        // A sine whose amplitude is the volume has a power of volume² / 2. This root mean square
        // gives a noise power of volume² / 20, a tenth of that, which is 10 dB. The speed serves
        // as the seed, so each case has its own noise.
        const std::vector<float> noise = recording_test::whiteNoise(
            double(samples.size()) / c.rate, c.rate, settings.volume / std::sqrt(2.0 * 10), std::uint32_t(c.wpm));
        // whiteNoise cuts seconds times rate down to a whole number, so rounding in the division
        // can leave it one sample short; the shorter length bounds the loop.
        for (std::size_t i = 0; i < std::min(samples.size(), noise.size()); ++i) samples[i] += noise[i];
        const RecordingResult result = recording::decodeSamples(samples, c.rate);
        ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
        EXPECT_EQ(trimmedEnd(morse.toText(result.morse)), text);
        EXPECT_NEAR(result.toneHz, c.pitch, 10);
    }
}

TEST(RecordingDecoderTest, BlocksOfAnySizeGiveTheSameMorse) {
    const ShippedMorse morse("International.dic");
    KeyedTone::Sound sound;
    sound.rate = 11025;
    sound.snrDb = 10;
    const std::vector<float> samples = recordingOf(morse, "HELLO WORLD", Hand{20, 20, 0.2, 7}, sound).all();
    const QString whole = recording::decodeSamples(samples, sound.rate).morse;
    // Without this check, two empty results would count as equal below and the test would prove
    // nothing.
    ASSERT_FALSE(whole.isEmpty());
    // At 11025 Hz these are a single sample, 40 ms and nearly 6 s.
    for (const std::size_t block : {std::size_t(1), std::size_t(441), std::size_t(65536)}) {
        SCOPED_TRACE(block);
        recording::RecordingDecoder decoder(sound.rate);
        QString streamed;
        for (std::size_t at = 0; at < samples.size(); at += block) {
            // The last block is cut to what remains, as subspan must not reach past the end.
            decoder.feed(std::span(samples).subspan(at, std::min(block, samples.size() - at)));
            streamed += decoder.takeMorse();
        }
        // Morse still held back when the samples run out comes with finish, so the streamed text
        // is complete only after this.
        streamed += decoder.finish().morse;
        EXPECT_EQ(streamed, whole);
    }
}

// A sound card or a damaged file can hand out samples that are not numbers: each counts as
// silence, in the search for the tone as much as in following it, and the rest reads as it would.
TEST(RecordingDecoderTest, SamplesThatAreNotNumbersCountAsSilence) {
    const ShippedMorse morse("International.dic");
    KeyedTone::Sound sound;
    sound.rate = 22050;
    sound.snrDb = 10;
    std::vector<float> samples = recordingOf(morse, "PARIS PARIS HELLO WORLD", Hand{20, 20, 0.1, 3}, sound).all();
    for (std::size_t at = 1000; at < samples.size(); at += 12347) {
        samples[at] = at % 2 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    }
    const RecordingResult result = recording::decodeSamples(samples, sound.rate);
    ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
    EXPECT_EQ(trimmedEnd(morse.toText(result.morse)), "PARIS PARIS HELLO WORLD");
}

// A minute of noise before the Morse starts: more than the search keeps while it looks.
TEST(RecordingDecoderTest, MorseAfterALongStretchOfNoiseIsFound) {
    const ShippedMorse morse("International.dic");
    KeyedTone::Sound sound;
    sound.rate = 8000;
    sound.snrDb = 10;
    // The lead carries noise but no tone: 60 s at 8000 Hz is 480,000 samples before the first
    // mark.
    sound.leadSeconds = 60;
    const RecordingResult result =
        recording::decodeSamples(recordingOf(morse, "PARIS PARIS", Hand{20, 20, 0.1, 3}, sound).all(), sound.rate);
    ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
    EXPECT_EQ(trimmedEnd(morse.toText(result.morse)), "PARIS PARIS");
}

TEST(RecordingDecoderTest, StrongestOfTwoTonesIsRead) {
    const ShippedMorse morse("International.dic");
    // Both keep the default rate, so equal indexes mean equal times when they are added, and the
    // default of no noise. Amplitudes 0.4 and 0.1 put the loud tone 16 times, about 12 dB, above
    // the faint one in power.
    KeyedTone::Sound loud, faint;
    loud.hz = 600;
    loud.amplitude = 0.4;
    faint.hz = 900;
    faint.amplitude = 0.1;
    std::vector<float> mixed = recordingOf(morse, "LOUD SIGNAL", Hand{22, 22, 0.1, 1}, loud).all();
    const std::vector<float> other = recordingOf(morse, "QRM QRM QRM", Hand{15, 15, 0.1, 2}, faint).all();
    // Only the shared length is mixed; if the loud recording is longer, its end stays as it was.
    for (std::size_t i = 0; i < std::min(mixed.size(), other.size()); ++i) mixed[i] += other[i];
    const RecordingResult result = recording::decodeSamples(mixed, loud.rate);
    ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
    EXPECT_NEAR(result.toneHz, 600, 10);
    EXPECT_EQ(trimmedEnd(morse.toText(result.morse)), "LOUD SIGNAL");
}

// A tone pointed at roughly (a click on the spectrum), with a filter around it: the strongest tone
// within the filter is read.
TEST(RecordingDecoderTest, AFilterAroundAToneReadsThatTone) {
    const ShippedMorse morse("International.dic");
    KeyedTone::Sound loud, faint;
    loud.hz = 600;
    loud.amplitude = 0.4;
    faint.hz = 1100;
    faint.amplitude = 0.1;
    const std::vector<float> first = recordingOf(morse, "LOUD SIGNAL", Hand{22, 22, 0.1, 1}, loud).all();
    const std::vector<float> second = recordingOf(morse, "QRM QRM", Hand{18, 18, 0.1, 2}, faint).all();
    std::vector<float> mixed(std::max(first.size(), second.size()), 0.0f);
    for (std::size_t i = 0; i < first.size(); ++i) mixed[i] += first[i];
    for (std::size_t i = 0; i < second.size(); ++i) mixed[i] += second[i];
    struct Case {
        double centreHz, widthHz;
        const char* text;
        double toneHz, wpm;
    };
    for (const Case c : {Case{1080, 200, "QRM QRM", 1100, 18}, Case{620, 100, "LOUD SIGNAL", 600, 22},
                         Case{850, 1000, "LOUD SIGNAL", 600, 22}}) {
        SCOPED_TRACE(testing::Message() << c.centreHz << " Hz, " << c.widthHz << " Hz wide");
        recording::RecordingDecoder decoder(loud.rate);
        decoder.setFilter(c.centreHz, c.widthHz);
        decoder.feed(mixed);
        EXPECT_NEAR(decoder.toneHz(), c.toneHz, 10);
        EXPECT_EQ(decoder.speedWpm(), 0);  // fewer marks than the first speed is measured from
        const RecordingResult result = decoder.finish();
        ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
        EXPECT_EQ(trimmedEnd(morse.toText(result.morse)), c.text);
        EXPECT_NEAR(decoder.speedWpm(), c.wpm, 2);
        EXPECT_TRUE(decoder.squelchOpen());
    }
}

TEST(RecordingDecoderTest, RecordingsWithoutMorseGiveNothingAndSayWhy) {
    const ShippedMorse morse("International.dic");
    KeyedTone::Sound sound;
    sound.snrDb = 10;
    // Works on a copy of the settings, so the pitch set here does not leak into the other cases.
    auto keyedAt = [&](double hz) {
        KeyedTone::Sound s = sound;
        s.hz = hz;
        return recordingOf(morse, "PARIS PARIS PARIS", Hand{20, 20, 0.1, 1}, s).all();
    };
    KeyedTone::Sound held = sound;
    held.hz = 800;
    struct Case {
        const char* what;
        std::vector<float> samples;
        RecordingResult::Outcome outcome;
        const char* saying;
    };
    // All samples are at the default 8000 Hz: 200 of them last 25 ms and 80,000 last ten seconds.
    // The Morse at 200 and 2000 Hz is readable keying outside the searched band, one on each side,
    // so it must end as no tone. The held tone is inside the band and fails only for want of
    // keying.
    const Case cases[] = {
        {"nothing", {}, RecordingResult::Outcome::TooShort, "too short"},
        {"a few samples", std::vector<float>(200, 0.3f), RecordingResult::Outcome::TooShort, "too short"},
        {"ten seconds of digital silence", std::vector<float>(80000, 0.0f), RecordingResult::Outcome::Silent, "silent"},
        {"white noise", recording_test::whiteNoise(10, sound.rate, 0.2), RecordingResult::Outcome::NoTone,
         "No tone between 300 and 1500 Hz"},
        {"Morse at 2000 Hz", keyedAt(2000), RecordingResult::Outcome::NoTone, "No tone"},
        {"Morse at 200 Hz", keyedAt(200), RecordingResult::Outcome::NoTone, "No tone"},
        {"a steady tone in noise", recording_test::steadyTone(10, held), RecordingResult::Outcome::NotKeyed,
         "tone at 800 Hz is not keyed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordingResult result = recording::decodeSamples(c.samples, sound.rate);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_TRUE(result.morse.isEmpty()) << result.morse.toStdString();
        // Only a part of the reason is compared, so the wording around it may change.
        EXPECT_TRUE(result.reason().contains(c.saying)) << result.reason().toStdString();
    }
}

// A sound file read block by block, with its progress, a stop halfway, and a file that is none.
TEST(RecordingDecoderTest, SoundFileIsReadWithProgressAndCanBeStopped) {
    const testing_support::TempDir folder;
    const ShippedMorse morse("International.dic");
    KeyedTone::Sound sound;
    sound.rate = 16000;
    sound.snrDb = 10;
    const std::vector<float> samples = recordingOf(morse, "CQ CQ DE PARIS K", Hand{20, 20, 0.2, 9}, sound).all();
    sound::SoundFileWriter writer;
    const QString path = folder.file("cq.flac");
    ASSERT_TRUE(writer.open(path, int(sound.rate)) && writer.write(samples.data(), qsizetype(samples.size())) && writer.commit())
        << writer.errorString().toStdString();

    std::vector<double> progress;
    const recording::RecordingFileResult read = recording::readMorseFromFile(path, engine::morse::Layout::Compact, [&](double done) {
        progress.push_back(done);
        return true;
    });
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.sampleRate, 16000);
    EXPECT_NEAR(read.seconds, double(samples.size()) / sound.rate, 0.01);
    EXPECT_EQ(morse.toText(read.recording.morse).trimmed(), "CQ CQ DE PARIS K");
    EXPECT_TRUE(read.recording.morse.contains(" / ")) << "in the layout asked for";
    ASSERT_GT(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);

    int calls = 0;
    const recording::RecordingFileResult stopped =
        recording::readMorseFromFile(path, engine::morse::Layout::Spaced, [&](double) { return ++calls < 2; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(stopped.recording.decoded());

    const recording::RecordingFileResult none = recording::readMorseFromFile(folder.write("none.wav", "text, not sound"));
    EXPECT_FALSE(none.opened);
    EXPECT_FALSE(none.error.isEmpty());
}

namespace {

sound::ToneSettings toneAt(int wpm, int pitch = 700) {
    sound::ToneSettings settings;
    settings.wpm = wpm;
    settings.pitch = pitch;
    settings.sampleRate = 11025;
    return settings;
}

// The number of letters of `text` before the part of it that `read` ends with: how many were
// lost before the reading caught up.
qsizetype lettersBeforeCaughtUp(const QString& text, const QString& read) {
    const QString want = text.simplified(), got = read.simplified();
    for (qsizetype k = 0; k < want.size(); ++k) {
        if (got.endsWith(want.mid(k))) return want.left(k).count(QRegularExpression(QStringLiteral("\\S")));
    }
    return want.size();
}

// The part of `want`'s characters that `got` has right, by edit distance.
double partRight(const QString& want, const QString& got) {
    const QString a = want.simplified(), b = got.simplified();
    std::vector<qsizetype> row(std::size_t(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = qsizetype(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype up = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({up + 1, row[std::size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return 1.0 - double(row.back()) / double(a.size());
}

}  // namespace

// Past the noise it reads right, most of the text is still read, to its end: the reading does
// not lose the signal for good after the first errors.
TEST(RecordingDecoderTest, DeepInNoiseMostOfTheTextIsStillRead) {
    const ShippedMorse morse("International.dic");
    const QString text = "CQ CQ DE DL1ABC DL1ABC PSE K UR RST 599 599 NAME PETER QTH BERLIN";
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<float> samples = recording_test::generatedSound(morse.toMorse(text), toneAt(25));
        recording_test::addNoise(samples, 11025, toneAt(25).volume, -8, 11025 / 2.0, seed);
        const QString read = morse.toText(recording::decodeSamples(samples, 11025).morse).simplified();
        EXPECT_GE(partRight(text, read), 0.6) << read.toStdString();
        EXPECT_TRUE(read.endsWith("BERLIN")) << read.toStdString();
    }
}

// A second station at twice or half the speed, after a pause or at once: its speed is learned
// again from its first letter (the marks ahead are measured before they are read), and the
// first station's text stays whole.
TEST(RecordingDecoderTest, AStepOfTheSpeedIsRelearnedWithinTenLetters) {
    const ShippedMorse morse("International.dic");
    const QString first = "CQ CQ DE DL1ABC DL1ABC PSE K";
    const QString second = "R R TNX FER CALL UR RST 579 579 NAME JOHN QTH LONDON";
    struct Case {
        int from, to;
        double pauseSeconds;
    };
    for (const Case c : {Case{15, 30, 1.5}, Case{30, 15, 1.5}, Case{15, 30, 0}, Case{30, 15, 0}, Case{20, 35, 1},
                         Case{20, 40, 0}, Case{36, 18, 0}, Case{12, 24, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " then " << c.to << " WPM, " << c.pauseSeconds << " s between");
        std::vector<float> samples = recording_test::generatedSound(morse.toMorse(first) + "       ", toneAt(c.from));
        const std::vector<float> next = recording_test::generatedSound(morse.toMorse(second), toneAt(c.to), c.pauseSeconds);
        samples.insert(samples.end(), next.begin(), next.end());
        recording_test::addNoise(samples, 11025, toneAt(20).volume, 10, 11025 / 2.0, std::uint32_t(c.from + c.to));
        const RecordingResult result = recording::decodeSamples(samples, 11025);
        ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
        const QString read = morse.toText(result.morse).simplified();
        EXPECT_TRUE(read.startsWith(first)) << read.toStdString();
        EXPECT_EQ(lettersBeforeCaughtUp(second, read), 0) << read.toStdString();
        EXPECT_NEAR(result.lastWpm, c.to, c.to * 0.15);
    }
}

// Fading far deeper than the thresholds, slow and fast: the tone is found again after each fade.
TEST(RecordingDecoderTest, FadingToTwentyDecibelsIsFollowed) {
    const ShippedMorse morse("International.dic");
    const QString text = "CQ CQ DE DL1ABC DL1ABC PSE K UR RST 599 599 NAME PETER QTH BERLIN";
    struct Case {
        double depth, hz;
    };
    for (const Case c : {Case{10, 0.1}, Case{14, 0.1}, Case{20, 0.1}, Case{10, 0.25}, Case{14, 0.25}, Case{20, 0.25},
                         Case{10, 0.5}, Case{14, 0.5}, Case{20, 0.5}}) {
        {
            const double depth = c.depth, hz = c.hz;
            SCOPED_TRACE(testing::Message() << "to -" << depth << " dB at " << hz << " Hz");
            std::vector<float> samples = recording_test::generatedSound(morse.toMorse(text), toneAt(20));
            recording_test::fade(samples, 11025, depth, hz);
            const RecordingResult result = recording::decodeSamples(samples, 11025);
            ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
            EXPECT_EQ(morse.toText(result.morse).simplified(), text);
        }
    }
}

// Fading with noise: where the tone is weakest it stands 10 dB above the noise in 500 Hz. What
// is heard in the fades' troughs, the faded tone, must not be taken for the noise floor (it hid
// the tone at the fastest fades), and the thresholds must come down with the fading marks: the
// whole text is read (at least 95 % of it is promised).
TEST(RecordingDecoderTest, FadingInNoiseIsFollowedWhileTheToneStaysTenDecibelsAboveIt) {
    const ShippedMorse morse("International.dic");
    const QString text = "CQ CQ DE DL1ABC DL1ABC PSE K UR RST 599 599 NAME PETER QTH BERLIN";
    struct Case {
        double depth, hz;
    };
    for (const Case c : {Case{10, 0.1}, Case{20, 0.1}, Case{10, 0.25}, Case{20, 0.25}, Case{10, 0.5}, Case{20, 0.5}}) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(testing::Message() << "to -" << c.depth << " dB at " << c.hz << " Hz, seed " << seed);
            std::vector<float> samples = recording_test::generatedSound(morse.toMorse(text), toneAt(20));
            recording_test::fade(samples, 11025, c.depth, c.hz);
            const double weakest = toneAt(20).volume * std::pow(10.0, -c.depth / 20);
            recording_test::addNoise(samples, 11025, weakest, 10, 500, seed);
            const RecordingResult result = recording::decodeSamples(samples, 11025);
            ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
            EXPECT_EQ(morse.toText(result.morse).simplified(), text);
        }
    }
}

namespace {

// A recording read as a live input hands it over: in blocks of random sizes (up to a tenth of a
// second), each piece of Morse taken at once.
RecordingResult readLive(const std::vector<float>& samples, double rate, std::uint32_t seed) {
    recording::RecordingDecoder decoder(rate);
    decoder.readLive();
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> size(1, std::size_t(rate / 10));
    QString morse;
    for (std::size_t at = 0; at < samples.size();) {
        const std::size_t block = std::min(size(random), samples.size() - at);
        decoder.feed(std::span(samples).subspan(at, block));
        morse += decoder.takeMorse();
        at += block;
    }
    RecordingResult result = decoder.finish();
    result.morse.prepend(morse);
    return result;
}

std::vector<float> fadedInNoise(const ShippedMorse& morse, const QString& text, double depth, double hz,
                                double snrAtWeakest, std::uint32_t seed) {
    std::vector<float> samples = recording_test::generatedSound(morse.toMorse(text), toneAt(20));
    recording_test::fade(samples, 11025, depth, hz);
    recording_test::addNoise(samples, 11025, toneAt(20).volume * std::pow(10.0, -depth / 20), snrAtWeakest, 500, seed);
    return samples;
}

}  // namespace

// Live, the same fading recordings read as the file reading reads them. And where the first
// letter is broken up by the fade and the noise (the tone 10 dB above the noise on average, a
// trough 20 dB deep twice a second), the speed it gave is not kept for good: the first marks
// heard say it again, as the file reading's first marks do.
TEST(RecordingDecoderTest, LiveTheFadesAreReadAsTheFileReadingReadsThem) {
    const ShippedMorse morse("International.dic");
    const QString text = "CQ CQ DE DL1ABC DL1ABC PSE K UR RST 599 599 NAME PETER QTH BERLIN";
    struct Case {
        double depth, hz;
    };
    for (const Case c : {Case{20, 0.1}, Case{20, 0.25}, Case{10, 0.5}}) {
        SCOPED_TRACE(testing::Message() << "to -" << c.depth << " dB at " << c.hz << " Hz");
        const std::vector<float> samples = fadedInNoise(morse, text, c.depth, c.hz, 10, 1);
        const QString file = morse.toText(recording::decodeSamples(samples, 11025).morse).simplified();
        const RecordingResult live = readLive(samples, 11025, 2);
        ASSERT_TRUE(live.decoded()) << live.reason().toStdString();
        EXPECT_EQ(morse.toText(live.morse).simplified(), file);
    }
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        const RecordingResult live = readLive(fadedInNoise(morse, text, 20, 0.5, 10 - 20 + 5.5, seed), 11025, seed);
        ASSERT_TRUE(live.decoded()) << live.reason().toStdString();
        EXPECT_NEAR(live.lastWpm, 20, 3) << morse.toText(live.morse).toStdString();
    }
}

// A keyed tone that stands out of the spectrum but never out of the noise gives no letters and
// says so; where it does stand clear for a while, that is read and the rest is told.
TEST(RecordingDecoderTest, NoReadableMorseGivesNoLettersAndWhatCanBeReadIsKept) {
    const ShippedMorse morse("International.dic");
    const QString words = "CQ CQ DE DL1ABC DL1ABC PSE K UR RST 599 599 NAME PETER QTH BERLIN";
    const double amplitude = toneAt(20).volume;
    std::vector<float> buried = recording_test::generatedSound(morse.toMorse(words + " " + words), toneAt(20));
    recording_test::addNoise(buried, 11025, amplitude, -12, 11025 / 2.0, 3);
    const RecordingResult none = recording::decodeSamples(buried, 11025);
    EXPECT_EQ(none.outcome, RecordingResult::Outcome::Unreadable);
    EXPECT_NEAR(none.toneHz, 700, 10);
    EXPECT_TRUE(none.morse.isEmpty()) << morse.toText(none.morse).toStdString();
    EXPECT_TRUE(none.reason().contains("no readable Morse")) << none.reason().toStdString();

    // Clear, then buried under noise 20 dB stronger, then clear again.
    const QString before = "CQ CQ DE DL1ABC PSE K", after = "NAME PETER QTH BERLIN K";
    std::vector<float> samples = recording_test::generatedSound(morse.toMorse(before) + "       ", toneAt(20));
    const auto clearEnd = samples.size();
    std::vector<float> middle = recording_test::generatedSound(morse.toMorse(words) + "       ", toneAt(20), 0);
    recording_test::addNoise(middle, 11025, amplitude, -20, 11025 / 2.0, 4);
    samples.insert(samples.end(), middle.begin(), middle.end());
    const auto buriedEnd = samples.size();
    const std::vector<float> last = recording_test::generatedSound(morse.toMorse(after), toneAt(20), 0);
    samples.insert(samples.end(), last.begin(), last.end());
    const RecordingResult part = recording::decodeSamples(samples, 11025);
    ASSERT_TRUE(part.decoded()) << part.reason().toStdString();
    const QString read = morse.toText(part.morse).simplified();
    EXPECT_TRUE(read.startsWith(before)) << read.toStdString();
    EXPECT_TRUE(read.endsWith(after.mid(5))) << "caught up within a word: " << read.toStdString();
    EXPECT_LE(read.size(), before.size() + after.size() + 12) << "few letters from the noise: " << read.toStdString();
    ASSERT_EQ(part.unreadable.size(), 1u);
    EXPECT_NEAR(part.unreadable[0].from, double(clearEnd) / 11025, 3.5);
    EXPECT_NEAR(part.unreadable[0].to, double(buriedEnd) / 11025, 3.5);
}

// The speed and the pitch the user knows: a recording of dashes alone, which the free reading
// takes for dots, reads right at its speed; a faint tone beside a loud one is read at its pitch.
TEST(RecordingDecoderTest, SpeedAndPitchLocksReadWhatTheFreeReadingGetsWrong) {
    const ShippedMorse morse("International.dic");
    const std::vector<float> dashes = recording_test::generatedSound(morse.toMorse("T T T T T T T T"), toneAt(20));
    EXPECT_NE(morse.toText(recording::decodeSamples(dashes, 11025).morse).simplified(), "T T T T T T T T");
    for (const double wpm : {18.0, 20.0, 23.0}) {
        SCOPED_TRACE(wpm);
        const RecordingResult locked = recording::decodeSamples(dashes, 11025, engine::morse::Layout::Spaced, {wpm, {}});
        EXPECT_EQ(morse.toText(locked.morse).simplified(), "T T T T T T T T");
        EXPECT_DOUBLE_EQ(locked.lastWpm, wpm);
    }

    std::vector<float> two = recording_test::generatedSound(morse.toMorse("LOUD SIGNAL LOUD SIGNAL"), toneAt(22, 600));
    const std::vector<float> faint = recording_test::generatedSound(morse.toMorse("QRZ DE DL1ABC K"), toneAt(16, 950));
    for (std::size_t i = 0; i < std::min(two.size(), faint.size()); ++i) two[i] += 0.2f * faint[i];
    EXPECT_EQ(morse.toText(recording::decodeSamples(two, 11025).morse).simplified(), "LOUD SIGNAL LOUD SIGNAL");
    const RecordingResult atPitch = recording::decodeSamples(two, 11025, engine::morse::Layout::Spaced, {{}, 950.0});
    EXPECT_DOUBLE_EQ(atPitch.toneHz, 950);
    EXPECT_EQ(morse.toText(atPitch.morse).simplified(), "QRZ DE DL1ABC K");
}
