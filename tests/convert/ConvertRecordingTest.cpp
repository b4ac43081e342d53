// tappograph-convert --from-audio: the Morse of a sound file, converted to text.
#include "sound/MorseTiming.h"
#include "sound/SoundFileReader.h"
#include "sound/SoundFileWriter.h"
#include "sound/recording/KeyedTone.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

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

// The marks and the gaps of a clean keyed tone of `pitch` Hz, in seconds, measured on its
// envelope: the rectified sound averaged over one period of the tone, so that the ripple of the
// tone itself is gone and the rise and fall keep their half-way points. A mark is where the
// envelope stands above half its top; its ends are placed between samples by interpolation.
struct Rhythm {
    std::vector<double> marks, gaps;
};

Rhythm rhythmOfFile(const QString& path, double pitch) {
    sound::SoundFileReader reader;
    Rhythm rhythm;
    if (!reader.open(path)) return rhythm;
    std::vector<float> samples;
    std::vector<float> block(4096);
    while (const qsizetype n = reader.read(block.data(), qsizetype(block.size()))) {
        samples.insert(samples.end(), block.begin(), block.begin() + n);
    }
    const double rate = reader.sampleRate();
    const auto period = std::size_t(std::lround(rate / pitch));
    if (samples.size() < period) return rhythm;
    std::vector<double> envelope(samples.size() - period + 1);
    double sum = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        sum += std::abs(samples[k]);
        if (k >= period) sum -= std::abs(samples[k - period]);
        if (k + 1 >= period) envelope[k + 1 - period] = sum / double(period);
    }
    const double half = *std::max_element(envelope.begin(), envelope.end()) / 2;
    double markStart = -1, markEnd = -1;
    for (std::size_t k = 1; k < envelope.size(); ++k) {
        const bool wasUp = envelope[k - 1] >= half, up = envelope[k] >= half;
        if (wasUp == up) continue;
        const double at = double(k - 1) + (half - envelope[k - 1]) / (envelope[k] - envelope[k - 1]);
        if (up) {
            if (markEnd >= 0) rhythm.gaps.push_back((at - markEnd) / rate);
            markStart = at;
        } else if (markStart >= 0) {
            rhythm.marks.push_back((at - markStart) / rate);
            markEnd = at;
        }
    }
    return rhythm;
}

// The lengths in seconds that the marks and gaps of `morse` (spaced notation) should have: dots
// and dashes and the gaps inside a character at the character speed, the gaps between characters
// and between words in Farnsworth spacing units at the overall speed, the extra word space in
// dots of the character speed.
Rhythm idealRhythm(const QString& morse, int wpm, int farnsworth, int extraWordSpace) {
    const double unit = 1.2 / wpm;
    const double spacing = farnsworth ? (60.0 * wpm - 37.2 * farnsworth) / (farnsworth * wpm) / 19 : unit;
    Rhythm rhythm;
    for (const keying_test::Stretch& s : keying_test::rhythmOf(morse)) {
        if (s.mark) rhythm.marks.push_back(s.dots * unit);
        else if (s.dots == 1) rhythm.gaps.push_back(unit);
        else if (s.dots == 3) rhythm.gaps.push_back(3 * spacing);
        else rhythm.gaps.push_back(7 * spacing + extraWordSpace * unit);
    }
    return rhythm;
}

// Every length of `measured` within 2 % of the same one of `ideal`, and as many.
void expectLengthsNear(const std::vector<double>& measured, const std::vector<double>& ideal, const char* what) {
    ASSERT_EQ(measured.size(), ideal.size()) << what;
    for (std::size_t i = 0; i < ideal.size(); ++i) {
        EXPECT_NEAR(measured[i], ideal[i], 0.02 * ideal[i]) << what << " " << i << " of " << ideal.size();
    }
}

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

// A keyed tone buried in noise gives no letters and fails; buried for a stretch, the stretch is
// told and the rest written; --wpm and --tone lock the reading at what the user knows, and
// --wpm N-M keeps it within a range of speeds.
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
        // A range of speeds: followed only within it.
        {{"--from-audio", folder.file("dashes.wav"), "--wpm", "15-25"}, 0, dashes, ""},
        {{"--from-audio", folder.file("dashes.wav"), "--wpm=16-40"}, 0, dashes, ""},
        {{"--from-audio", folder.file("dashes.wav"), "--wpm", "25-15"}, 2, "", "the slower speed comes first"},
        {{"--from-audio", folder.file("dashes.wav"), "--wpm", "2-30"}, 2, "", "between 5 and 99"},
        {{"--from-audio", folder.file("dashes.wav"), "--wpm", "20", "--wpm", "15-25"}, 2, "", "--wpm given twice"},
        {{"--from-audio", folder.file("dashes.wav"), "--wpm", "15-25", "--audio", folder.file("out.wav")}, 2, "",
         "one speed"},
        {{"--wpm", "15-25", folder.file("dashes.wav")}, 2, "", "goes with --from-audio or --listen"},
        // --listen and its --seconds beside what they do not go with.
        {{"--seconds", "5", "--from-audio", folder.file("dashes.wav")}, 2, "", "--seconds goes with --listen"},
        {{"--listen", "--seconds", "0"}, 2, "", "--seconds needs a number of seconds above 0"},
        {{"--listen", "--seconds", "many"}, 2, "", "--seconds needs a number of seconds above 0"},
        {{"--listen", "--from-audio", folder.file("dashes.wav")}, 2, "", "does not go with --from-audio"},
        {{"--listen", "--audio", folder.file("out.wav")}, 2, "", "does not go with --audio"},
        {{"--listen", "--compact"}, 2, "", "does not go with --compact"},
        {{"--practice", "koch:2", "--listen"}, 2, "", "does not go with --listen"},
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

// A practice file's sound reads back as its answer file, a Koch lesson holds only the lesson's
// characters, and the sound keeps the speeds asked: every dot and dash and every gap inside a
// character at the character speed, every gap between characters and words stretched to the
// overall speed, with the extra word space.
TEST(ConvertRecordingTest, PracticeFilesReadBackAsTheirAnswersAtTheAskedSpeeds) {
    const TempDir folder;
    const QString wholeCourse = "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X";
    struct Case {
        QStringList practice;
        const char* sound;
        const char* dictionary;
        QString characters;  // what the text may hold (all when empty)
        QString first;       // the text's first group
        int length;          // --characters: exactly as many in groups, at least as many in words
        int wpm, farnsworth, extraWordSpace;
    };
    const Case cases[] = {
        {{"--practice", "koch:12"}, "koch.ogg", "International.dic", "KMRSUAPTLOWI.", ".....", 40, 25, 15, 0},
        {{"--practice", "groups:4"}, "groups.wav", "International.dic", wholeCourse, "", 40, 20, 0, 0},
        {{"--practice", "koch:4", "--alphabet", "russian"}, "russian.wav", "Russian.dic", "КМРСУ", "УУУУУ", 40, 30, 10, 3},
        {{"--practice", "koch:20"}, "koch20.flac", "International.dic", wholeCourse.left(21), "VVVVV", 12, 20, 15, 0},
        {{"--practice", "koch:44", "--alphabet", "russian"}, "russian44.wav", "Russian.dic",
         "КМРСУАПТЛОВИ.НЙЕФ0Ы,ЖГ5/Щ9ЗХ38Б?427Ц1Д6ЬЧШЭЮЯ", "ЯЯЯЯЯ", 12, 15, 15, 0},
        {{"--practice", "words"}, "words.wav", "International.dic", "", "", 12, 25, 10, 0},
        {{"--practice", "callsigns"}, "callsigns.wav", "International.dic", "", "", 12, 20, 15, 0},
        {{"--practice", "callsigns"}, "callsigns15.wav", "International.dic", "", "", 12, 15, 15, 2},
        // The slowest overall speed: gaps between characters of 70 dots and more.
        {{"--practice", "koch:2"}, "slowest.wav", "International.dic", "KMR", "", 12, 20, 2, 0},
        // Every character a word of its own, evenly spaced: the gaps between them are word gaps.
        {{"--practice", "groups:1"}, "single.wav", "International.dic", wholeCourse, "", 12, 20, 0, 0},
        // Fast letters at the slowest overall speeds: after gaps of seconds, the first window
        // reads their dots long.
        {{"--practice", "koch:5"}, "fast45.wav", "International.dic", "KMRSUA", "AAAAA", 12, 45, 2, 0},
        {{"--practice", "koch:5"}, "fast60.wav", "International.dic", "KMRSUA", "AAAAA", 12, 60, 3, 0},
        // Dots of 15 ms and less, shorter than the first window.
        {{"--practice", "koch:5"}, "fast70.wav", "International.dic", "KMRSUA", "AAAAA", 12, 70, 30, 0},
        {{"--practice", "koch:5"}, "fast80.wav", "International.dic", "KMRSUA", "AAAAA", 12, 80, 0, 0},
        {{"--practice", "koch:5"}, "fast99.wav", "International.dic", "KMRSUA", "AAAAA", 12, 99, 0, 0},
        {{"--practice", "koch:5"}, "fast99slow.wav", "International.dic", "KMRSUA", "AAAAA", 40, 99, 30, 0},
        // Shorter than the warm-up, with more than the first marks in it.
        {{"--practice", "words"}, "words99.wav", "International.dic", "", "", 20, 99, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        const QString audio = folder.file(c.sound);
        const QString answerFile = folder.file(QString(c.sound) + ".txt");
        const Outcome made = convert(c.practice + QStringList{"--characters", QString::number(c.length), "--seed", "7",
                                                               "--audio", audio, "--answer", answerFile, "--tone", "1000",
                                                               "--volume", "0.8", "--wpm", QString::number(c.wpm),
                                                               "--farnsworth", QString::number(c.farnsworth),
                                                               "--extra-word-space", QString::number(c.extraWordSpace)});
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        EXPECT_TRUE(made.out.isEmpty());
        QFile file(answerFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString answer = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(answer.endsWith('\n'));
        EXPECT_TRUE(answer.startsWith(c.first)) << answer.toStdString();
        const auto charactersOf = [](const QString& text) { return text.simplified().remove(u' '); };
        const QString characters = charactersOf(answer);
        if (c.characters.isEmpty()) EXPECT_GE(characters.size(), c.length);
        else EXPECT_EQ(characters.size(), c.length);

        // The answer is one line of words with single spaces and a line end, as the reading
        // writes what it reads: none of these texts holds a prosign or a character that shares
        // its code with another, so the two are compared as they are.
        const Outcome read = convert({"--from-audio", audio, "-d", dictionary(c.dictionary)});
        EXPECT_EQ(read.status, 0) << read.err.toStdString();
        const QString heard = QString::fromUtf8(read.out);
        EXPECT_EQ(heard, answer);
        if (!c.characters.isEmpty()) {
            for (const QString& text : {characters, charactersOf(heard)}) {
                for (QChar ch : text) EXPECT_TRUE(c.characters.contains(ch)) << QString(ch).toStdString();
            }
        }

        const ShippedMorse morse(c.dictionary);
        const Rhythm ideal = idealRhythm(morse.toMorse(answer.trimmed()), c.wpm, c.farnsworth, c.extraWordSpace);
        const Rhythm measured = rhythmOfFile(audio, 1000);
        expectLengthsNear(measured.marks, ideal.marks, "mark");
        expectLengthsNear(measured.gaps, ideal.gaps, "gap");
    }
}

// Words, callsigns and QSO text read back from their sound as their answer files; a run in
// minutes holds what the overall speed sends in that time.
TEST(ConvertRecordingTest, WordsCallsignsAndQsoFilesReadBackAsTheirAnswers) {
    const TempDir folder;
    struct Case {
        QStringList practice;
        const char* dictionary;
        const char* form;  // every word of the answer
    };
    const Case cases[] = {
        {{"--practice", "words:100", "--characters", "60"}, "International.dic", "^[A-Z]+$"},
        {{"--practice", "words", "--alphabet", "russian", "--characters", "60"}, "Russian.dic", "^[А-ЯЁ]+$"},
        {{"--practice", "callsigns", "--minutes", "1", "--farnsworth", "12"}, "International.dic",
         "^([A-Z]{1,2}|[0-9][A-Z]|[A-Z][0-9])[0-9][A-Z]{1,3}(/P)?$"},
        {{"--practice", "qso", "--characters", "120"}, "International.dic", "^[A-Z0-9?=/]+$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.practice.join(' ').toStdString());
        const QString audio = folder.file("practice.wav");
        const QString answerFile = folder.file("answer.txt");
        const Outcome made = convert(c.practice + QStringList{"--seed", "3", "--wpm", "25", "--audio", audio, "--answer", answerFile});
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        const QString answer = QString::fromUtf8(testing_support::readAll(answerFile)).simplified();
        const QStringList words = answer.split(u' ');
        const QRegularExpression form(QString::fromUtf8(c.form));
        for (const QString& word : words) EXPECT_TRUE(form.match(word).hasMatch()) << word.toStdString();
        const qsizetype characters = answer.size() - words.size() + 1;
        if (c.practice.contains("--minutes")) {
            EXPECT_GE(characters, 60) << "a minute at 12 WPM is 60 characters";
            EXPECT_LT(characters, 60 + 10);
        } else {
            EXPECT_GE(characters, c.practice.last().toInt());
        }

        const Outcome read = convert({"--from-audio", audio, "-d", dictionary(c.dictionary)});
        EXPECT_EQ(read.status, 0) << read.err.toStdString();
        // The break "=" is the prosign BT, which the prosign pass writes as such.
        EXPECT_EQ(QString::fromUtf8(read.out).simplified(), QString(answer).replace("=", "<BT>"));
    }
}

// The conditions go into the practice file's sound: the same seed gives the same file, another
// seed another; mild ones still read back as the answer.
TEST(ConvertRecordingTest, PracticeSoundWithConditionsIsReproducibleFromItsSeed) {
    const TempDir folder;
    const auto make = [&](const QString& name, const QString& seed, const QStringList& conditions) {
        const QString audio = folder.file(name);
        const Outcome made = convert(QStringList{"--practice", "koch:6", "--characters", "30", "--seed", seed, "--wpm", "20",
                                                 "--audio", audio, "--answer", audio + ".txt"} + conditions);
        EXPECT_EQ(made.status, 0) << made.err.toStdString();
        return testing_support::readAll(audio);
    };
    const QStringList all = {"--noise", "6", "--noise-bandwidth", "300", "--fading", "12", "--fading-rate", "0.5",
                             "--qrm", "900", "--qrm-wpm", "30", "--qrm-level", "-3", "--fist", "15"};
    const QByteArray first = make("a.wav", "4", all);
    EXPECT_EQ(make("b.wav", "4", all), first);
    EXPECT_NE(make("c.wav", "5", all), first);
    EXPECT_NE(make("clean.wav", "4", {}), first);
    EXPECT_EQ(testing_support::readAll(folder.file("clean.wav.txt")), testing_support::readAll(folder.file("a.wav.txt")))
        << "the conditions leave the text alone";

    make("mild.wav", "4", {"--noise", "30", "--fist", "5"});
    const Outcome read = convert({"--from-audio", folder.file("mild.wav"), "-d", dictionary("International.dic")});
    EXPECT_EQ(QString::fromUtf8(read.out).simplified(),
              QString::fromUtf8(testing_support::readAll(folder.file("mild.wav.txt"))).simplified());
}

// Without --audio the text goes to standard output; wrong values are wrong usage; a sound or an
// answer that cannot be written leaves neither a new sound nor a new answer.
TEST(ConvertRecordingTest, PracticeTextOnStandardOutputWrongValuesAndFilesThatCannotBeWritten) {
    const TempDir folder;
    const Outcome text = convert({"--practice", "koch:1", "--characters", "12", "--seed", "5"});
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    const QString written = QString::fromUtf8(text.out);
    EXPECT_TRUE(written.startsWith("KKKKK MMMMM ")) << written.toStdString();
    EXPECT_EQ(written.simplified().remove(u' ').size(), 12);
    EXPECT_EQ(convert({"--practice", "koch:1", "--characters", "12", "--seed", "5"}).out, text.out);

    struct Case {
        QStringList arguments;
        const char* saying;
    };
    const Case cases[] = {
        {{"--practice", "koch:0"}, "needs a lesson from 1 to 39, not 0"},
        {{"--practice", "koch:45", "--alphabet", "russian"}, "needs a lesson from 1 to 44, not 45"},
        {{"--practice", "groups:21"}, "group length from 1 to 20"},
        {{"--practice", "verbs"}, "--practice needs koch:N (a lesson), groups:N (a group length), words, words:N, callsigns or qso"},
        {{"--practice", "koch"}, "--practice needs koch:N"},
        {{"--practice", "callsigns:3"}, "--practice needs koch:N"},
        {{"--practice", "words:0"}, "words:N needs a number of words from 1 to 100000, not 0"},
        {{"--practice", "qso", "--alphabet", "russian"}, "sent in Latin letters"},
        {{"--practice"}, "--practice needs koch:N"},
        {{"--practice", "koch:2", "--minutes", "0"}, "--minutes needs a whole number from 1 to 600"},
        {{"--practice", "koch:2", "--characters", "ten"}, "--characters needs a whole number"},
        {{"--practice", "koch:2", "--minutes", "2", "--characters", "9"}, "--minutes or --characters"},
        {{"--practice", "koch:2", "--seed", "-1"}, "--seed needs a whole number"},
        {{"--practice", "koch:2", "--alphabet", "greek"}, "--alphabet needs latin or russian"},
        {{"--practice", "koch:2", "--answer"}, "--answer needs a file name"},
        {{"--answer", folder.file("a.txt"), "-"}, "--answer is for a practice text"},
        {{"--practice", "koch:2", "-r"}, "does not go with -r"},
        {{"--practice", "koch:2", "input.txt"}, "does not go with input.txt"},
        {{"--practice", "koch:2", "--wpm", "20"}, "--wpm is for the sound"},
        {{"--practice", "koch:2", "--noise", "12"}, "--noise is for the sound: give --audio FILE too"},
        {{"--fist", "10", "-"}, "--fist is for a practice text"},
        {{"--practice", "koch:2", "--audio", "x.wav", "--noise", "41"}, "--noise needs a number from -10 to 40"},
        {{"--practice", "koch:2", "--audio", "x.wav", "--fading", "0"}, "--fading needs a number from 1 to 40"},
        {{"--practice", "koch:2", "--audio", "x.wav", "--qrm", "200"}, "--qrm needs a number from 300 to 1500"},
        {{"--practice", "koch:2", "--audio", "x.wav", "--fist", "60"}, "--fist needs a number from 0 to 50"},
        {{"--practice", "koch:2", "--audio", "x.wav", "--fading-rate", "1"}, "--fading-rate goes with --fading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = convert(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
        EXPECT_TRUE(outcome.err.contains(c.saying)) << outcome.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(folder.file("a.txt")));

    const QString oldAnswer = folder.write("old.txt", "KMKMK\n");
    QDir(folder.path()).mkdir("folder");
    const Outcome noSound = convert({"--practice", "koch:2", "--audio", folder.file("missing/s.wav"), "--answer", oldAnswer});
    EXPECT_EQ(noSound.status, 1);
    EXPECT_TRUE(noSound.err.contains("missing/s.wav")) << noSound.err.toStdString();
    const Outcome noAnswer = convert({"--practice", "koch:2", "--audio", folder.file("s.wav"), "--answer", folder.file("folder")});
    EXPECT_EQ(noAnswer.status, 1);
    EXPECT_TRUE(noAnswer.err.contains("is a folder")) << noAnswer.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.file("s.wav")));
    QFile old(oldAnswer);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "KMKMK\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
}
