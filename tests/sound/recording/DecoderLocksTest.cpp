// The speeds the user tells the reading to stay within.
#include "sound/recording/KeyedTone.h"
#include "sound/recording/RecordingDecoder.h"

#include <gtest/gtest.h>

using keying_test::ShippedMorse;
using recording::DecoderLocks;
using recording::RecordingResult;
using recording::SpeedRange;

namespace {

sound::ToneSettings toneAt(int wpm) {
    sound::ToneSettings settings;
    settings.wpm = wpm;
    settings.pitch = 700;
    settings.sampleRate = 11025;
    return settings;
}

}  // namespace

// Dashes alone, which the free reading takes for slow dots, read right within a range that
// leaves out such slow speeds; and within a range the speed is still followed, not held.
TEST(DecoderLocksTest, ASpeedRangeReadsWhatTheFreeReadingGetsWrongAndStillFollows) {
    const ShippedMorse morse("International.dic");
    const std::vector<float> dashes = recording_test::generatedSound(morse.toMorse("T T T T T T T T"), toneAt(20));
    const QString free = recording::decodeSamples(dashes, 11025).morse;
    ASSERT_NE(morse.toText(free).simplified(), "T T T T T T T T");
    for (const SpeedRange range : {SpeedRange{15, 25}, SpeedRange{16, 40}}) {
        SCOPED_TRACE(testing::Message() << range.slowest << "-" << range.fastest);
        const RecordingResult read = recording::decodeSamples(dashes, 11025, engine::morse::Layout::Spaced, {{}, {}, range});
        EXPECT_EQ(morse.toText(read.morse).simplified(), "T T T T T T T T");
    }
    // A range wide enough for the slow dots it hears reads as the free reading does.
    EXPECT_EQ(recording::decodeSamples(dashes, 11025, engine::morse::Layout::Spaced, {{}, {}, SpeedRange{5, 60}}).morse, free);

    const QString text = "CQ CQ DE DL1ABC PARIS PARIS THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";
    const std::vector<float> at22 = recording_test::generatedSound(morse.toMorse(text), toneAt(22));
    const RecordingResult followed = recording::decodeSamples(at22, 11025, engine::morse::Layout::Spaced, {{}, {}, SpeedRange{15, 30}});
    EXPECT_EQ(morse.toText(followed.morse).simplified(), text);
    EXPECT_NEAR(followed.lastWpm, 22, 2);
    // Told a range the sound lies outside of, the reading keeps to its edge.
    const RecordingResult edge = recording::decodeSamples(at22, 11025, engine::morse::Layout::Spaced, {{}, {}, SpeedRange{10, 15}});
    EXPECT_LE(edge.lastWpm, 15.5);
}
