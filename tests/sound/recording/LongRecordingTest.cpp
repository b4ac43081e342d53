// A long recording: 2,000 words keyed by a human hand whose speed drifts, in noise.
#include "sound/recording/KeyedTone.h"
#include "sound/recording/RecordingDecoder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdio>
#include <random>

using keying_test::Hand;
using keying_test::ShippedMorse;
using recording_test::KeyedTone;

namespace {

// Draws each word independently, so words may repeat, and joins them with single spaces and none
// at the ends. The same seed gives the same text with a given standard library; the standard does
// not fix how the distribution maps the generator's numbers.
QString randomWords(int count, std::uint32_t seed) {
    const QStringList vocabulary = QString(
        "THE OF AND TO IN IS YOU THAT IT HE WAS FOR ON ARE AS WITH HIS THEY AT BE THIS HAVE FROM OR ONE HAD BY "
        "WORD BUT NOT WHAT ALL WERE WE WHEN YOUR CAN SAID THERE USE AN EACH WHICH SHE DO HOW THEIR IF WILL UP "
        "OTHER ABOUT OUT MANY THEN THEM THESE SO SOME HER WOULD MAKE LIKE HIM INTO TIME HAS LOOK TWO MORE "
        "WRITE GO SEE NUMBER NO WAY COULD PEOPLE MY THAN FIRST WATER BEEN CALL WHO OIL ITS NOW FIND LONG DOWN "
        "DAY DID GET COME MADE MAY PART RST 599 73 QTH QSL CQ DE K 5NN TU").split(u' ');
    std::mt19937 random(seed);
    // Both bounds are inclusive, hence the size less one.
    std::uniform_int_distribution<qsizetype> pick(0, vocabulary.size() - 1);
    QStringList words;
    for (int i = 0; i < count; ++i) words.append(vocabulary[pick(random)]);
    return words.join(u' ');
}

}  // namespace

TEST(LongRecordingTest, TwoThousandWordsFromEighteenToTwentySixWpmInNoiseHaveTheirLettersRight) {
    const ShippedMorse morse("International.dic");
    const QString text = randomWords(2000, 42);
    KeyedTone::Sound sound;
    sound.rate = 8000;
    sound.hz = 650;
    sound.snrDb = 10;
    KeyedTone tone(keying_test::keyedBy(keying_test::rhythmOf(morse.toMorse(text)), Hand{18, 26, 0.2, 42}), sound);

    recording::RecordingDecoder decoder(sound.rate);
    std::vector<float> block(4096);
    QString notation;
    // The sound is made and decoded block by block, so the whole recording is never held in
    // memory; read returning 0 ends the loop.
    while (const std::size_t n = tone.read(block)) {
        // The last block is usually only partly filled; the rest of the buffer still holds samples
        // of the block before.
        decoder.feed(std::span(block).first(n));
        notation += decoder.takeMorse();
    }
    const recording::RecordingResult result = decoder.finish();
    ASSERT_TRUE(result.decoded()) << result.reason().toStdString();
    // What finish returns continues the pieces taken so far, so it has to be appended last.
    notation += result.morse;

    const double right = keying_test::lettersRight(morse.toText(notation), text);
    std::printf("%lld s of sound at %g Hz: %.2f %% of the letters right; speed %.1f WPM at the start, %.1f at the end\n",
                static_cast<long long>(tone.length() / std::int64_t(sound.rate)), sound.rate, right * 100,
                result.firstWpm, result.lastWpm);
    RecordProperty("lettersRight", QString::number(right * 100, 'f', 2).toStdString());
    EXPECT_GE(right, 0.98);
    // The hand ends at 26 WPM, so a last speed from 23 to 29 passes.
    EXPECT_NEAR(result.lastWpm, 26, 3);
}
