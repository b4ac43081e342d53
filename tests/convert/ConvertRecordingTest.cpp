// tappograph-convert --from-audio: the Morse of a sound file, converted to text.
#include "sound/MorseTiming.h"
#include "sound/SoundFileWriter.h"
#include "sound/recording/KeyedTone.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

using keying_test::Hand;
using keying_test::ShippedMorse;
using recording_test::KeyedTone;
using testing_support::TempDir;

namespace {

struct Outcome {
    int status = -1;
    QByteArray out, err;
};

Outcome convert(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
    process.setProcessEnvironment(environment);
    process.start(QDir(testing_support::binDir()).filePath("tappograph-convert"), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

void writeSound(const QString& path, const std::vector<float>& samples, int rate) {
    sound::SoundFileWriter writer;
    ASSERT_TRUE(writer.open(path, rate)) << writer.errorString().toStdString();
    ASSERT_TRUE(writer.write(samples.data(), qsizetype(samples.size()))) << writer.errorString().toStdString();
    ASSERT_TRUE(writer.commit()) << writer.errorString().toStdString();
}

QString dictionary(const QString& name) { return QDir(testing_support::binDir()).filePath(name); }

}  // namespace

TEST(ConvertRecordingTest, MorseOfARecordingIsWrittenAsText) {
    const TempDir folder;
    const ShippedMorse latin("International.dic");
    const ShippedMorse russian("Russian.dic");
    KeyedTone::Sound sound;
    sound.rate = 22050;
    sound.snrDb = 10;
    auto keyed = [&](const ShippedMorse& morse, const QString& text) {
        return KeyedTone(keying_test::keyedBy(keying_test::rhythmOf(morse.toMorse(text)), Hand{18, 24, 0.2, 5}), sound).all();
    };
    struct Case {
        const char* file;
        const char* dictionary;
        QString text;
    };
    const Case cases[] = {
        {"paris.wav", "International.dic", "PARIS PARIS"},
        {"paris.flac", "International.dic", "PARIS PARIS"},
        {"paris.ogg", "International.dic", "PARIS PARIS"},
        {"russian.wav", "Russian.dic", keying_test::russianSentence()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder.file(c.file);
        writeSound(path, keyed(QString(c.dictionary) == "Russian.dic" ? russian : latin, c.text), int(sound.rate));
        const Outcome outcome = convert({"--from-audio", path, "-d", dictionary(c.dictionary)});
        EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(outcome.out).trimmed(), c.text);
        EXPECT_TRUE(outcome.out.endsWith('\n'));
        EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    }
}

TEST(ConvertRecordingTest, AFileWithoutMorseOrNoSoundFileIsToldAndNothingIsWritten) {
    const TempDir folder;
    writeSound(folder.file("noise.wav"), recording_test::whiteNoise(5, 8000, 0.1), 8000);
    const QString text = folder.write("text.wav", "this is not a sound file\n");
    struct Case {
        QStringList arguments;
        int status;
        const char* saying;
    };
    const Case cases[] = {
        {{"--from-audio", folder.file("noise.wav")}, 1, "No tone between 300 and 1500 Hz"},
        {{"--from-audio", folder.file("missing.wav")}, 1, "missing.wav"},
        {{"--from-audio", text}, 1, "text.wav"},
        {{"--from-audio"}, 2, "--from-audio needs a file name"},
        {{"--from-audio", folder.file("noise.wav"), "other.txt"}, 2, "one file at a time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = convert(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
        EXPECT_TRUE(outcome.err.contains(c.saying)) << outcome.err.toStdString();
    }
}

// A keyed tone buried in noise gives no letters and fails; buried for a stretch, the stretch is
// told and the rest written; --wpm and --tone lock the reading at what the user knows.
TEST(ConvertRecordingTest, NoReadableMorseIsToldAndTheSpeedAndPitchCanBeLocked) {
    const TempDir folder;
    const ShippedMorse morse("International.dic");
    auto toneAt = [](int wpm, int pitch) {
        sound::ToneSettings settings;
        settings.wpm = wpm;
        settings.pitch = pitch;
        settings.sampleRate = 11025;
        return settings;
    };
    std::vector<float> buried = recording_test::generatedSound(
        morse.toMorse("CQ CQ DE DL1ABC DL1ABC PSE K UR RST 599 599 NAME PETER QTH BERLIN"), toneAt(20, 700));
    recording_test::addNoise(buried, 11025, toneAt(20, 700).volume, -12, 11025 / 2.0, 3);
    writeSound(folder.file("buried.wav"), buried, 11025);
    // Clear, buried for a while, clear again.
    std::vector<float> partly = recording_test::generatedSound(morse.toMorse("CQ CQ DE DL1ABC PSE K") + "       ", toneAt(20, 700));
    std::vector<float> middle = recording_test::generatedSound(morse.toMorse(QString("VVV ").repeated(8)) + "       ", toneAt(20, 700), 0);
    recording_test::addNoise(middle, 11025, toneAt(20, 700).volume, -20, 11025 / 2.0, 4);
    const std::vector<float> last = recording_test::generatedSound(morse.toMorse("NAME PETER QTH BERLIN K"), toneAt(20, 700), 0);
    partly.insert(partly.end(), middle.begin(), middle.end());
    partly.insert(partly.end(), last.begin(), last.end());
    writeSound(folder.file("partly.wav"), partly, 11025);
    // Dashes alone, which read as dots unless the speed is known; a faint second station
    // under a loud one.
    const QString dashes = QString("T ").repeated(8).trimmed();
    writeSound(folder.file("dashes.wav"), recording_test::generatedSound(morse.toMorse(dashes), toneAt(20, 600)), 11025);
    std::vector<float> two = recording_test::generatedSound(morse.toMorse("LOUD"), toneAt(20, 600));
    const std::vector<float> faint = recording_test::generatedSound(morse.toMorse("QRZ DE DL1ABC K"), toneAt(16, 950));
    two.resize(std::max(two.size(), faint.size()), 0.0f);
    for (std::size_t i = 0; i < faint.size(); ++i) two[i] += 0.2f * faint[i];
    writeSound(folder.file("two.wav"), two, 11025);

    struct Case {
        QStringList arguments;
        int status;
        QString out;
        const char* saying;
    };
    const Case cases[] = {
        {{"--from-audio", folder.file("buried.wav")}, 1, "", "no readable Morse"},
        {{"--from-audio", folder.file("dashes.wav"), "--wpm", "20"}, 0, dashes, ""},
        {{"--tone", "950", "--from-audio", folder.file("two.wav")}, 0, "QRZ DE DL1ABC K", ""},
        {{"--from-audio", folder.file("dashes.wav"), "--wpm", "4"}, 2, "", "--wpm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = convert(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(outcome.out).simplified(), c.out);
        EXPECT_TRUE(outcome.err.contains(c.saying)) << outcome.err.toStdString();
    }

    // At the edges of the stretch the noise may still give a letter or two.
    const Outcome partlyRead = convert({"--from-audio", folder.file("partly.wav")});
    EXPECT_EQ(partlyRead.status, 0) << partlyRead.err.toStdString();
    const QString read = QString::fromUtf8(partlyRead.out).simplified();
    EXPECT_TRUE(read.startsWith("CQ CQ DE DL1ABC PSE K ")) << read.toStdString();
    EXPECT_TRUE(read.endsWith(" NAME PETER QTH BERLIN K")) << read.toStdString();
    EXPECT_LE(read.size(), 60) << read.toStdString();
    EXPECT_TRUE(partlyRead.err.contains("the tone does not stand clear of the noise: no readable Morse there"))
        << partlyRead.err.toStdString();
}
