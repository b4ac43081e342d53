// Playing and keying through the audio-output seam: the test double as the device, and the
// real Qt Multimedia output on a machine that may have no device.
#include "SoundTestSupport.h"
#include "sound/MorsePlayer.h"
#include "sound/QtAudioOutput.h"
#include "sound/Sidetone.h"
#include "support/FakeAudioOutput.h"

#include <gtest/gtest.h>

#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

using sound::AudioError;
using sound::MorsePlayer;
using sound::test::FakeAudioDevices;
using sound::test::FakeAudioOutput;
using namespace sound_testing;

namespace {

// A low rate and a high speed keep the tests short: at 40 words a minute a dot lasts 1200 / 40 =
// 30 ms, which is 240 samples at this rate.
sound::ToneSettings fast() {
    sound::ToneSettings s;
    s.sampleRate = 8000;
    s.wpm = 40;
    return s;
}

// Lets queued answers to the device's signals run.
void settle() {
    // More than one round, because handling one queued event can post another.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Two bytes make one sample; an odd byte at the end would be left out. Copying avoids reading the
// byte array through a pointer of another type.
std::vector<std::int16_t> samplesOf(const QByteArray& bytes) {
    std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

}  // namespace

TEST(MorsePlayer, PlaysToTheEndTellingEachCharacterAsTheDeviceReachesIt) {
    FakeAudioDevices devices;
    MorsePlayer player(devices.factory());
    player.setSettings(fast());
    // The spies are set up before play(), so signals sent during that call are counted as well.
    QSignalSpy sounding(&player, &MorsePlayer::characterSounding);
    QSignalSpy finished(&player, &MorsePlayer::finished);
    QSignalSpy states(&player, &MorsePlayer::stateChanged);

    const QString morse = morseOf("TEN");  // "-   .   - .   "
    ASSERT_TRUE(player.play(morse));
    EXPECT_EQ(player.state(), MorsePlayer::State::Playing);
    FakeAudioOutput* device = devices.last();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->requestedRate, 8000);
    EXPECT_EQ(device->requestedBufferMs, MorsePlayer::BufferMs);

    // 10 ms at a time, as a device takes it.
    std::vector<qsizetype> positions;
    // Connected after play() has returned, and index 0 is still expected in the list: the first
    // character is told once the device plays, not at the start. The loop takes 80 frames, 10 ms,
    // at a time, which is less than a dot, and then waits longer than the player's position
    // interval, so that no character is passed over. It ends when the device gets fewer frames
    // than it asked for.
    QObject::connect(&player, &MorsePlayer::characterSounding, [&](qsizetype i) { positions.push_back(i); });
    while (device->play(80) == 80) QTest::qWait(MorsePlayer::PositionIntervalMs + 1);
    // Read before settle(), because the player then destroys the device and the pointer is no
    // longer valid.
    const qsizetype playedBytes = device->played.size();
    settle();  // the player lets go of the device
    // The indexes of the dots and dashes, as blanks are not reported: 0, 4, 8 and 10 for this
    // text.
    std::vector<qsizetype> marks;
    for (qsizetype i = 0; i < morse.size(); ++i) {
        if (morse[i] == '.' || morse[i] == '-') marks.push_back(i);
    }
    EXPECT_EQ(positions, marks);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(player.state(), MorsePlayer::State::Stopped);
    EXPECT_EQ(states.size(), 2);  // Playing, Stopped
    // Everything the device played is the sound of the text.
    EXPECT_EQ(playedBytes, sound::MorseSound(morse, fast()).totalSamples() * 2);
    // The list of devices made holds guarded pointers, which turn null when the object is
    // destroyed.
    EXPECT_TRUE(devices.made.last().isNull());
}

// Headphones that wake on sound get silence first; what is marked and timed counts from the
// first mark, as without it.
TEST(MorsePlayer, ALeadInPlaysSilenceFirstAndPositionsAndPlayedTimeCountFromTheFirstMark) {
    const QString morse = morseOf("TEN");
    struct Run {
        QByteArray played;
        std::vector<std::pair<qsizetype, double>> sounding;  // position, playedMs when told
    };
    const auto playWith = [&](int leadInMs) {
        FakeAudioDevices devices;
        devices.next.readAheadFrames = 8 * MorsePlayer::BufferMs;
        MorsePlayer player(devices.factory());
        player.setSettings(fast());
        player.setLeadInMs(leadInMs);
        Run run;
        QObject::connect(&player, &MorsePlayer::characterSounding,
                         [&](qsizetype i) { run.sounding.emplace_back(i, player.playedMs()); });
        EXPECT_TRUE(player.play(morse));
        FakeAudioOutput* device = devices.last();
        const qsizetype silentFrames = qsizetype(leadInMs) * 8;
        // Through the silence nothing sounds and no time of the Morse has passed.
        for (qsizetype done = 80; done < silentFrames; done += 80) {
            device->play(80);
            QTest::qWait(MorsePlayer::PositionIntervalMs + 1);
            EXPECT_TRUE(run.sounding.empty()) << done << " frames of silence played";
            EXPECT_EQ(player.playedMs(), 0);
        }
        device->play(silentFrames - device->processedFrames());
        QTest::qWait(MorsePlayer::PositionIntervalMs + 1);  // at the first mark
        device->play(40);  // 5 ms into it
        EXPECT_DOUBLE_EQ(player.playedMs(), 5);
        // The device is let go once it has run dry at the end.
        while (device->play(80) == 80) QTest::qWait(MorsePlayer::PositionIntervalMs + 1);
        run.played = device->played;
        settle();
        return run;
    };
    const Run plain = playWith(0);
    for (const int leadInMs : {50, 125, 1000}) {
        SCOPED_TRACE(leadInMs);
        const Run led = playWith(leadInMs);
        const qsizetype silentBytes = qsizetype(leadInMs) * 8 * 2;
        ASSERT_EQ(led.played.size(), silentBytes + plain.played.size());
        EXPECT_EQ(led.played.left(silentBytes), QByteArray(silentBytes, '\0'));
        EXPECT_EQ(led.played.mid(silentBytes), plain.played);
        ASSERT_EQ(led.sounding.size(), plain.sounding.size());
        for (std::size_t i = 0; i < plain.sounding.size(); ++i) {
            EXPECT_EQ(led.sounding[i].first, plain.sounding[i].first);
            // Told within a device's read or two of the same time (the position is looked at
            // on a timer).
            EXPECT_NEAR(led.sounding[i].second, plain.sounding[i].second, 20) << "mark " << i;
        }
    }
}

TEST(MorsePlayer, PausesResumesAndStopsWithoutFinishing) {
    FakeAudioDevices devices;
    MorsePlayer player(devices.factory());
    player.setSettings(fast());
    QSignalSpy finished(&player, &MorsePlayer::finished);
    ASSERT_TRUE(player.play(morseOf("PARIS PARIS")));
    FakeAudioOutput* device = devices.last();
    // 800 frames are 100 ms, while the two words last about 3 seconds, so there is sound left for
    // the steps that follow.
    device->play(800);
    player.pause();
    EXPECT_EQ(player.state(), MorsePlayer::State::Paused);
    EXPECT_EQ(device->state(), sound::AudioOutput::State::Suspended);
    // A suspended device takes nothing, so the sound goes on from the same place after resume().
    EXPECT_EQ(device->play(800), 0);
    player.resume();
    EXPECT_EQ(player.state(), MorsePlayer::State::Playing);
    EXPECT_EQ(device->play(800), 800);
    player.stop();
    settle();
    EXPECT_EQ(player.state(), MorsePlayer::State::Stopped);
    // finished is kept for a text played to its end; stop() does not send it.
    EXPECT_EQ(finished.size(), 0);
    // The device may be destroyed already or just stopped. The null check comes first so that a
    // destroyed one is not asked for its state.
    EXPECT_TRUE(devices.made.last().isNull() || devices.last()->state() == sound::AudioOutput::State::Stopped);

    // Playing again, of an edited text, starts afresh on a new output.
    ASSERT_TRUE(player.play(morseOf("E")));
    EXPECT_EQ(devices.made.size(), 2);
    EXPECT_TRUE(devices.made.first().isNull());
}

TEST(MorsePlayer, SaysSoWhenThereIsNoDeviceOrItRefusesOrBreaksDown) {
    FakeAudioDevices devices;
    MorsePlayer player(devices.factory());
    player.setSettings(fast());
    QSignalSpy errors(&player, &MorsePlayer::errorOccurred);
    QSignalSpy finished(&player, &MorsePlayer::finished);

    // `next` describes the device the factory makes next, so it has to be set before play().
    devices.next.deviceMissing = true;
    EXPECT_FALSE(player.play(morseOf("SOS")));
    EXPECT_EQ(player.state(), MorsePlayer::State::Stopped);
    EXPECT_EQ(player.error(), AudioError::NoDevice);
    ASSERT_EQ(errors.size(), 1);
    // The second argument of the signal is the text for the user, the same as audioErrorText
    // gives.
    EXPECT_EQ(errors.last().at(1).toString(), sound::audioErrorText(AudioError::NoDevice));

    // Set back first, so that refusing to start is the sole fault this time.
    devices.next = {};
    devices.next.refuseStart = true;
    EXPECT_FALSE(player.play(morseOf("SOS")));
    EXPECT_EQ(player.error(), AudioError::OpenFailed);
    // The spy is never cleared, so the count grows with each failure: 1, 2 and then 3.
    EXPECT_EQ(errors.size(), 2);

    devices.next = {};
    ASSERT_TRUE(player.play(morseOf("SOS")));
    // A successful start clears the error left by the attempt before.
    EXPECT_EQ(player.error(), AudioError::None);
    // 400 frames are 50 ms, so the device breaks down in the middle of the text.
    devices.last()->play(400);
    devices.last()->breakDown();
    settle();
    EXPECT_EQ(player.state(), MorsePlayer::State::Stopped);
    EXPECT_EQ(player.error(), AudioError::Failed);
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(finished.size(), 0);
    // And it plays again once there is a device.
    EXPECT_TRUE(player.play(morseOf("SOS")));
}

TEST(MorsePlayer, GivesTheDeviceItsOwnRateChannelsAndSampleFormat) {
    FakeAudioDevices devices;
    // The device differs in rate, channels and sample format from the 8000 Hz the settings ask
    // for.
    devices.next.sampleRate = 48000;
    devices.next.channels = 2;
    devices.next.sampleFormat = QAudioFormat::Float;
    MorsePlayer player(devices.factory());
    player.setSettings(fast());
    const QString morse = morseOf("T");
    ASSERT_TRUE(player.play(morse));
    FakeAudioOutput* device = devices.last();
    // The empty body is intended: the device is drained 100 ms at a time until it gets less than
    // that.
    while (device->play(4800) == 4800) {
    }
    sound::ToneSettings at48 = fast();
    // The expected samples are made at 48000 from the start and compared for equality, so a sound
    // made at 8000 and stretched afterwards would not pass.
    at48.sampleRate = 48000;
    const std::vector<float> mono = render(morse, at48);
    // An ASSERT, because the copy below writes as many bytes as were played into a buffer of this
    // size.
    ASSERT_EQ(device->played.size(), qsizetype(mono.size() * 2 * sizeof(float)));
    std::vector<float> stereo(mono.size() * 2);
    std::memcpy(stereo.data(), device->played.constData(), std::size_t(device->played.size()));
    // Frame i lies at 2i and 2i + 1, left and right, and both carry the mono sample.
    for (std::size_t i = 0; i < mono.size(); ++i) {
        ASSERT_EQ(stereo[2 * i], mono[i]);
        ASSERT_EQ(stereo[2 * i + 1], mono[i]);
    }
}

TEST(Sidetone, KeepsAShortBufferSoTheToneFollowsTheKeyWithinTenMilliseconds) {
    FakeAudioDevices devices;
    sound::Sidetone sidetone(devices.factory());
    sound::ToneSettings tone = fast();
    // At 48000 one millisecond is 48 frames, so the 96 used below are 2 ms and 480 are 10 ms.
    tone.sampleRate = 48000;
    tone.riseMs = 2;
    sidetone.setTone(tone);
    ASSERT_TRUE(sidetone.setEnabled(true));
    FakeAudioOutput* device = devices.last();
    ASSERT_NE(device, nullptr);
    EXPECT_LE(device->requestedBufferMs, 10);
    const int framesIn10Ms = 480;
    const auto queuedFrames = [&] { return device->queuedBytes() / 2; };

    // Silence while the key is up, fed ahead by no more than the buffer.
    for (int i = 0; i < 5; ++i) {
        // The device takes 2 ms, then the wait gives the feeding timer time to fill it up again.
        device->play(96);
        QTest::qWait(sound::Sidetone::FeedIntervalMs + 1);
    }
    EXPECT_LE(queuedFrames(), framesIn10Ms);
    // The position in the played sound at the moment of the press. What is queued in the device by
    // then is silence that can no longer be taken back, so it is measured before keyDown().
    const qsizetype beforePress = device->played.size() / 2;
    const qsizetype aheadOfPress = queuedFrames();
    sidetone.keyDown();
    // Ten steps of 2 ms make 20 ms, more than the 10 ms that may be waiting, so the tone is bound
    // to be reached.
    for (int i = 0; i < 10; ++i) {
        device->play(96);
        QTest::qWait(sound::Sidetone::FeedIntervalMs + 1);
    }
    std::vector<std::int16_t> played = samplesOf(device->played);
    const auto firstSound = std::find_if(played.begin() + beforePress, played.end(), [](std::int16_t x) { return x != 0; });
    ASSERT_NE(firstSound, played.end());
    // The tone starts right after what was already waiting in the device: at most 10 ms late.
    EXPECT_LE(firstSound - (played.begin() + beforePress), aheadOfPress + 1);
    EXPECT_LE(aheadOfPress, framesIn10Ms);

    const qsizetype beforeRelease = device->played.size() / 2;
    const qsizetype aheadOfRelease = queuedFrames();
    sidetone.keyUp();
    // Again 20 ms, longer than the waiting 10 ms and the 2 ms fall together, so the silence is
    // reached.
    for (int i = 0; i < 10; ++i) {
        device->play(96);
        QTest::qWait(sound::Sidetone::FeedIntervalMs + 1);
    }
    played = samplesOf(device->played);
    // Searched from the end. The distance to rend() is the index just after the last sounding
    // sample: for 0, 5, 3, 0 the search stops at the 3, and the distance is 3, where the silence
    // begins.
    const auto lastSound = std::find_if(played.rbegin(), played.rend(), [](std::int16_t x) { return x != 0; });
    const qsizetype silentFrom = played.rend() - lastSound;
    // Silent after what was waiting and the 2 ms fall.
    EXPECT_LE(silentFrom - beforeRelease, aheadOfRelease + 96 + 1);
    EXPECT_LE(aheadOfRelease, framesIn10Ms);

    sidetone.setEnabled(false);
    EXPECT_FALSE(sidetone.isEnabled());
    EXPECT_TRUE(devices.made.last().isNull());
}

// The stream opens with the lead-in's silence, even with the key already down, so that a device
// that wakes on sound hears the first element; then the tone follows the key as ever.
TEST(Sidetone, OpensWithTheLeadInsSilenceThenSoundsTheKey) {
    FakeAudioDevices devices;
    sound::Sidetone sidetone(devices.factory());
    sound::ToneSettings tone = fast();
    tone.sampleRate = 8000;
    sidetone.setTone(tone);
    sidetone.setLeadInMs(100);
    sidetone.keyDown();
    ASSERT_TRUE(sidetone.setEnabled(true));
    FakeAudioOutput* device = devices.last();
    for (int i = 0; i < 20; ++i) {
        device->play(80);
        QTest::qWait(sound::Sidetone::FeedIntervalMs + 1);
    }
    const std::vector<std::int16_t> played = samplesOf(device->played);
    ASSERT_GT(played.size(), 900u);
    const auto firstSound = std::find_if(played.begin(), played.end(), [](std::int16_t x) { return x != 0; });
    // 100 ms of silence, then the tone at once (its rise starts from nothing).
    EXPECT_GE(firstSound - played.begin(), 800);
    EXPECT_LE(firstSound - played.begin(), 802);

    // Opening again (the key put away and taken up) gives the silence again; the setting counts
    // from the next opening.
    sidetone.setEnabled(false);
    sidetone.setLeadInMs(0);
    ASSERT_TRUE(sidetone.setEnabled(true));
    device = devices.last();
    device->play(40);
    const std::vector<std::int16_t> again = samplesOf(device->played);
    EXPECT_TRUE(std::any_of(again.begin(), again.end(), [](std::int16_t x) { return x != 0; }))
        << "no lead-in: the held key sounds at once";
}

TEST(Sidetone, WithoutADeviceOrWhenItBreaksDownItSaysSoAndTheKeyGoesOn) {
    FakeAudioDevices devices;
    sound::Sidetone sidetone(devices.factory());
    QSignalSpy errors(&sidetone, &sound::Sidetone::errorOccurred);
    devices.next.deviceMissing = true;
    EXPECT_FALSE(sidetone.setEnabled(true));
    EXPECT_FALSE(sidetone.isEnabled());
    EXPECT_EQ(sidetone.error(), AudioError::NoDevice);
    EXPECT_EQ(errors.size(), 1);
    // There is nothing to compare here: the key must simply do no harm while no device is open.
    sidetone.keyDown();
    sidetone.keyUp();

    devices.next = {};
    ASSERT_TRUE(sidetone.setEnabled(true));
    devices.last()->breakDown();
    settle();
    EXPECT_FALSE(sidetone.isEnabled());
    EXPECT_EQ(sidetone.error(), AudioError::Failed);
    EXPECT_EQ(errors.size(), 2);
    // The same after a breakdown, when a device had been open before.
    sidetone.keyDown();
}

// The real Qt Multimedia output. On a machine without a sound device (like a build machine)
// it must refuse clearly; with one, it must open and stop again without sounding.
TEST(QtAudioOutput, WithoutADeviceRefusesClearlyAndThePlayerAndSidetoneGoOn) {
    const bool noDevice = QMediaDevices::defaultAudioOutput().isNull();
    sound::QtAudioOutput output;
    if (!noDevice) {
        ASSERT_TRUE(output.open(44100, 100)) << output.errorString().toStdString();
        EXPECT_TRUE(output.format().isValid());
        output.stop();
        GTEST_SKIP() << "this machine has an audio device; the missing-device case cannot be seen here";
    }
    EXPECT_FALSE(output.open(44100, 100));
    EXPECT_EQ(output.error(), AudioError::NoDevice);
    EXPECT_EQ(output.errorString(), "No audio output device is available.");
    // After the failed open, start() gives false and startPush() a null pointer, and the calls
    // that follow must leave the state at Stopped.
    EXPECT_FALSE(output.start(nullptr));
    EXPECT_EQ(output.startPush(), nullptr);
    output.suspend();
    output.resume();
    output.stop();
    EXPECT_EQ(output.state(), sound::AudioOutput::State::Stopped);

    // Made without a factory, so no test double is in play here.
    MorsePlayer player;
    QSignalSpy errors(&player, &MorsePlayer::errorOccurred);
    EXPECT_FALSE(player.play(morseOf("SOS")));
    EXPECT_EQ(errors.size(), 1);
    player.pause();
    player.stop();
    sound::Sidetone sidetone;
    EXPECT_FALSE(sidetone.setEnabled(true));
    sidetone.keyDown();
    sidetone.keyUp();
}
