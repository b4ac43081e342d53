// tappograph-convert --from-audio: the Morse of a sound file, converted to text.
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

// A status of -1 means the tool gave no exit code of its own: it ran past the time limit or ended
// abnormally. The tests here expect 0, 1 or 2, so such a run cannot pass for an expected failure.
struct Outcome {
    int status = -1;
    QByteArray out, err;
};

// Standard input is closed at once, so a tool that tried to read it would meet its end instead of
// waiting for the time limit.
Outcome convert(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
    process.setProcessEnvironment(environment);
    process.start(QDir(testing_support::binDir()).filePath("tappograph-convert"), arguments);
    process.closeWriteChannel();
    // The default result carries status -1. A process still running is killed when `process` is
    // destroyed on return.
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// ASSERT_TRUE needs a function returning void, hence no result. A failed assertion leaves only
// this helper; the calling test is marked as failed but runs on.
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
    // The text becomes Morse through the given dictionary, then a rhythm, then a keyed tone whose
    // samples are returned. `sound` is captured by reference, so its rate and noise level must be
    // set before the first call.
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
        // The dictionary that keys the text must be the one passed with -d below; otherwise the
        // signals would be read back with another alphabet. The rate written to the file is the
        // one the samples were made with.
        writeSound(path, keyed(QString(c.dictionary) == "Russian.dic" ? russian : latin, c.text), int(sound.rate));
        const Outcome outcome = convert({"--from-audio", path, "-d", dictionary(c.dictionary)});
        EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
        // The line end is trimmed here and required separately below.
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
    // Status 1 goes with an input that cannot be used and status 2 with a wrong command line. In
    // the last case noise.wav exists, so the second file name alone must cause the refusal.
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
        // Only a part of the message is compared, so the wording around it, such as the folder of
        // the file, may vary.
        EXPECT_TRUE(outcome.err.contains(c.saying)) << outcome.err.toStdString();
    }
}
