// Morse read from synthetic recordings: noisy, jittered, at drifting speeds, and recordings that
// hold no Morse at all.
#include "sound/recording/KeyedTone.h"
#include "sound/SoundFileWriter.h"
#include "sound/ToneGenerator.h"
#include "sound/recording/RecordingFile.h"
#include "sound/recording/RecordingDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    // The tones of 320 and 1450 Hz lie just inside the 300 to 1500 Hz that the decoder names when
    // it finds no tone. The speeds cover a rising, a falling and a steady hand, the steady ones
    // from 5 to 60 WPM.
    const Case cases[] = {
        {"International.dic", latin, 44100, 700, 18, 26},
        {"International.dic", latin, 8000, 1450, 26, 18},
        {"International.dic", keying_test::latinSentence(), 48000, 320, 20, 20},
        {"Russian.dic", keying_test::russianSentence(), 22050, 1000, 18, 26},
        {"International.dic", latin, 44100, 800, 60, 60},
        {"International.dic", keying_test::latinSentence(), 8000, 600, 5, 5},
    };
    for (const Case& c : cases) {
        // Each seed changes both the hand's timing and the noise, so the six cases make thirty
        // different recordings.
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
            // A failure here leaves the whole test, not just this round, so later cases do not
            // run.
            ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
            EXPECT_EQ(trimmedEnd(morse.toText(result.morse)), c.text);
            EXPECT_NEAR(result.toneHz, c.hz, 10);
            // The tolerance grows with the speed: 3.9 WPM either way at 26, but 0.75 at 5.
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
    // The order matters, and the chain stops at the first step that fails, whose error is then
    // printed.
    ASSERT_TRUE(writer.open(path, int(sound.rate)) && writer.write(samples.data(), qsizetype(samples.size())) && writer.commit())
        << writer.errorString().toStdString();

    std::vector<double> progress;
    // Returning true lets the reading go on; the values are kept to check their order afterwards.
    const recording::RecordingFileResult read = recording::readMorseFromFile(path, morse::Layout::Compact, [&](double done) {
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
    // Equal neighbours pass; only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);

    int calls = 0;
    // The first call returns true (1 < 2) and the second false (2 < 2), which asks for the stop. A
    // count of exactly 2 afterwards shows that no further progress was reported once the answer
    // was no.
    const recording::RecordingFileResult stopped =
        recording::readMorseFromFile(path, morse::Layout::Spaced, [&](double) { return ++calls < 2; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(stopped.recording.decoded());

    const recording::RecordingFileResult none = recording::readMorseFromFile(folder.write("none.wav", "text, not sound"));
    // A file that is not sound must be told apart from one that holds no Morse: it is not opened
    // and has an error text.
    EXPECT_FALSE(none.opened);
    EXPECT_FALSE(none.error.isEmpty());
}
