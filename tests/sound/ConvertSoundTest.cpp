// tappograph-convert --audio, run as a separate process the way scripts run it.
#include "SoundTestSupport.h"
#include "platform/settings/SettingsStore.h"
#include "sound/SoundFileReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtEndian>

using testing_support::TempDir;
using namespace sound_testing;

namespace {

// A status of -1 stands for a process that crashed or did not finish in time, which no expected
// exit code equals.
struct Outcome {
    int status = -1;
    QByteArray out, err;
};

// Runs the converter once with `input` on its standard input. When a file is named for the
// standard output, the output goes there and `out` stays empty.
Outcome convert(const QStringList& arguments, const QByteArray& input, const QString& standardOutputFile = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The converter has to look in the same settings folder as this process, because one test
    // stores a speed here and expects it to be used there.
    environment.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
    process.setProcessEnvironment(environment);
    // Has to be set before start(), as the process gets its output channel when it starts.
    if (!standardOutputFile.isEmpty()) process.setStandardOutputFile(standardOutputFile);
    process.start(QDir(testing_support::binDir()).filePath("tappograph-convert"), arguments);
    process.write(input);
    // Marks the end of the input. A program that reads to the end would otherwise wait until the
    // time-out.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QString dictionary() { return QDir(testing_support::binDir()).filePath("International.dic"); }

sound::ToneSettings tone(int rate, int wpm) {
    sound::ToneSettings s;
    s.sampleRate = rate;
    s.wpm = wpm;
    return s;
}

// Returns the number of frames and sets `rate` from the opened file. The frames are counted while
// they are read, block by block until a read gives 0, so the count is what can really be decoded.
std::int64_t framesIn(const QString& path, int& rate) {
    sound::SoundFileReader reader;
    EXPECT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    rate = reader.sampleRate();
    std::vector<float> block(4096);
    std::int64_t frames = 0;
    while (const qsizetype n = reader.read(block.data(), qsizetype(block.size()))) frames += n;
    return frames;
}

}  // namespace

TEST(ConvertSound, WritesTheSoundOfTheMorseOfThePassInTheFormatOfTheName) {
    TempDir dir;
    const QByteArray text = "cq cq de test <sk>\n";
    const std::int64_t expected = sound::MorseLength::of(morseOf(QString::fromUtf8(text)), tone(22050, 25),
                                                         sound::MorseForm::Spaced);
    for (const QString name : {"out.wav", "out.flac", "out.ogg"}) {
        const Outcome o = convert({"-d", dictionary(), "--audio", dir.file(name), "--wpm", "25", "--rate", "22050",
                                   "--tone", "700", "--volume", "0.5"},
                                  text);
        EXPECT_EQ(o.status, 0) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty());
        int rate = 0;
        EXPECT_EQ(framesIn(dir.file(name), rate), expected) << name.toStdString();
        EXPECT_EQ(rate, 22050);
    }

    // With -r the Morse read is what sounds.
    const Outcome reverse = convert({"-r", "-d", dictionary(), "--audio", dir.file("r.wav"), "--wpm", "25", "--rate",
                                     "22050"},
                                    morseOf(QString::fromUtf8(text)).toUtf8());
    EXPECT_EQ(reverse.status, 0) << reverse.err.toStdString();
    int rate = 0;
    EXPECT_EQ(framesIn(dir.file("r.wav"), rate), expected);

    // Without options the stored sound settings apply; without a sound speed, 20 WPM, whatever
    // the manual key's speed.
    SettingsStore().write("options", "WPM", "12");
    const Outcome stored = convert({"-d", dictionary(), "--audio", dir.file("stored.wav")}, "e");
    EXPECT_EQ(stored.status, 0) << stored.err.toStdString();
    EXPECT_EQ(framesIn(dir.file("stored.wav"), rate),
              sound::MorseLength::of(morseOf("e"), tone(44100, 20), sound::MorseForm::Spaced));
    EXPECT_EQ(rate, 44100);
    SettingsStore().remove("options", "WPM");
}

// From 5 to 99 WPM, an overall speed down to 2 WPM under any of them, and extra word space.
TEST(ConvertSound, TakesEverySpeedFarnsworthDownToTwoAndExtraWordSpace) {
    TempDir dir;
    struct Case {
        QStringList options;
        int wpm, farnsworth, extraWordSpace;
    };
    const Case cases[] = {
        {{"--wpm", "99"}, 99, 0, 0},
        {{"--wpm", "25", "--farnsworth", "4"}, 25, 4, 0},
        {{"--wpm=99", "--farnsworth=2"}, 99, 2, 0},
        {{"--wpm", "20", "--extra-word-space", "14"}, 20, 0, 14},
        {{"--wpm", "18", "--farnsworth", "10", "--extra-word-space", "99"}, 18, 10, 99},
    };
    const QString text = "cq de test";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const Outcome o = convert(QStringList{"-d", dictionary(), "--audio", dir.file("x.wav"), "--rate", "8000"} + c.options,
                                  text.toUtf8());
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        sound::ToneSettings expected = tone(8000, c.wpm);
        expected.farnsworthWpm = c.farnsworth;
        expected.extraWordSpace = c.extraWordSpace;
        int rate = 0;
        EXPECT_EQ(framesIn(dir.file("x.wav"), rate), sound::MorseLength::of(morseOf(text), expected, sound::MorseForm::Spaced));
    }
}

TEST(ConvertSound, WritesWavToStandardOutputBeItAPipeOrAFile) {
    TempDir dir;
    const QByteArray text = "paris paris";
    const std::int64_t expected =
        sound::MorseLength::of(morseOf(QString::fromUtf8(text)), tone(8000, 20), sound::MorseForm::Spaced);

    // A file name of "-" stands for the standard output.
    const Outcome piped = convert({"-d", dictionary(), "--audio", "-", "--wpm", "20", "--rate", "8000"}, text);
    ASSERT_EQ(piped.status, 0) << piped.err.toStdString();
    // A plain 44-byte header with the sizes filled in, then 16-bit samples.
    ASSERT_EQ(piped.out.size(), 44 + expected * 2);
    EXPECT_EQ(piped.out.left(4), "RIFF");
    // The size at offset 4 leaves out the 8 bytes up to its own end: 44 + 2n - 8 = 36 + 2n. A pipe
    // cannot be wound back to fill this in later, so it has to be right when the header goes out.
    EXPECT_EQ(qFromLittleEndian<quint32>(piped.out.constData() + 4), quint32(36 + expected * 2));
    // Offset 24 holds the sample rate and offset 40 the number of bytes of samples.
    EXPECT_EQ(qFromLittleEndian<quint32>(piped.out.constData() + 24), 8000u);
    EXPECT_EQ(qFromLittleEndian<quint32>(piped.out.constData() + 40), quint32(expected * 2));
    const QString pipedFile = dir.write("piped.wav", piped.out);
    int rate = 0;
    EXPECT_EQ(framesIn(pipedFile, rate), expected);

    // The same call with a regular file as standard output, which could be wound back. Its bytes
    // must equal those sent through the pipe.
    const Outcome toFile =
        convert({"-d", dictionary(), "--audio", "-", "--wpm", "20", "--rate", "8000"}, text, dir.file("stdout.wav"));
    ASSERT_EQ(toFile.status, 0) << toFile.err.toStdString();
    EXPECT_EQ(framesIn(dir.file("stdout.wav"), rate), expected);
    EXPECT_EQ(testing_support::readAll(dir.file("stdout.wav")), piped.out);
}

TEST(ConvertSound, BadValuesAreWrongUsageAndAFileThatCannotBeWrittenFailsLeavingNothing) {
    TempDir dir;
    struct Case {
        QStringList arguments;
        const char* says;
    };
    const QString wav = dir.file("x.wav");
    const Case cases[] = {
        {{"--audio", wav, "--wpm", "4"}, "--wpm needs a whole number from 5 to 99, not \"4\""},
        {{"--audio", wav, "--wpm", "100"}, "--wpm needs a whole number from 5 to 99"},
        {{"--audio", wav, "--wpm=fast"}, "not \"fast\""},
        {{"--audio", wav, "--wpm", "12.5"}, "whole number"},
        {{"--audio", wav, "--tone", "200"}, "--tone needs a whole number from 300 to 1500"},
        {{"--audio", wav, "--rate", "1000"}, "--rate needs a whole number from 8000 to 192000"},
        {{"--audio", wav, "--volume", "1.5"}, "--volume needs a number from 0 to 1"},
        {{"--audio", wav, "--volume", "nan"}, "--volume needs a number from 0 to 1"},
        {{"--audio", wav, "--farnsworth", "1"}, "--farnsworth needs 0 or a whole number from 2 to 99"},
        {{"--audio", wav, "--extra-word-space", "-1"}, "--extra-word-space needs a whole number from 0 to 99"},
        {{"--extra-word-space", "3"}, "--extra-word-space is for the sound: give --audio FILE too"},
        {{"--audio", wav, "--wpm", "20", "--farnsworth", "25"}, "above the character speed"},
        {{"--audio", dir.file("x.xyz")}, "unknown kind of sound file"},
        {{"--audio"}, "--audio needs a file name"},
        {{"--wpm", "20"}, "--wpm is for the sound: give --audio FILE too"},
        {{"--audio", wav, "--wpm"}, "--wpm needs a whole number"},
    };
    for (const Case& c : cases) {
        const Outcome o = convert(c.arguments, "e");
        EXPECT_EQ(o.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(c.says)) << o.err.toStdString();
    }
    QDir(dir.path()).mkdir("folder.wav");
    const Outcome folder = convert({"--audio", dir.file("folder.wav")}, "e");
    EXPECT_EQ(folder.status, 1);
    EXPECT_TRUE(folder.err.contains("is a folder")) << folder.err.toStdString();
    const Outcome missing = convert({"--audio", dir.file("no/such/folder/x.wav")}, "e");
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("Cannot write")) << missing.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"folder.wav"});

    const Outcome help = convert({"--help"}, {});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("--audio FILE")) << help.out.toStdString();
}
