// Sound files: written through libsndfile, read back, and nothing left behind by a cancel or
// a failure.
#include "SoundTestSupport.h"
#include "sound/SoundExport.h"
#include "sound/SoundFileReader.h"
#include "sound/SoundFileWriter.h"
#include "support/DiskFull.h"
#include "support/TestSupport.h"
#include "support/ThreadsCannotStart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include <sndfile.h>

#include <cmath>

using sound::SoundFileFormat;
using sound::ToneSettings;
using testing_support::TempDir;
using namespace sound_testing;

namespace {

// At 30 WPM a dot lasts 1.2 / 30 s, which is 40 ms; what is not set here keeps its default.
ToneSettings tone(int rate) {
    ToneSettings s;
    s.sampleRate = rate;
    s.wpm = 30;
    return s;
}

// read() returns 0 after a failure as well as at the end, so the loop alone cannot tell a whole
// file from a broken one; failed() is asked afterwards. Only the first n samples of a block are
// taken, since the last block is usually not full and still holds older samples behind them.
std::vector<float> readBack(const QString& path, sound::SoundFileReader& reader) {
    std::vector<float> samples, block(1000);
    while (const qsizetype n = reader.read(block.data(), qsizetype(block.size()))) {
        samples.insert(samples.end(), block.begin(), block.begin() + n);
    }
    EXPECT_FALSE(reader.failed()) << path.toStdString() << ": " << reader.errorString().toStdString();
    return samples;
}

// Hidden entries are listed too, so a temporary file left under a dotted name would also be
// noticed.
QStringList entries(const TempDir& dir) { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

}  // namespace

TEST(SoundFiles, ExportsReadBackWithTheirLengthRateAndSound) {
    const QString morse = morseOf("CQ CQ DE TEST");
    struct Case {
        QString name;
        int rate;
        bool lossless;
    };
    // The upper-case name shows that the extension is matched whatever its case. The flag chooses
    // between comparing sample by sample and comparing loudness.
    const Case cases[] = {{"cq.wav", 44100, true}, {"cq.flac", 22050, true}, {"cq.ogg", 48000, false},
                          {"CQ.OGA", 8000, false}, {"cq.mp3", 44100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const SoundFileFormat format = *sound::soundFormatForFileName(c.name);
        // A libsndfile built without one of the encoders fails the test, but the other formats are
        // still tried.
        if (!sound::canWriteSoundFormat(format)) {
            ADD_FAILURE_AT(__FILE__, __LINE__) << "libsndfile here cannot write " << c.name.toStdString();
            continue;
        }
        TempDir dir;
        const QString path = dir.file(c.name);
        std::vector<double> progress;
        // The callback's return value steers the export: true goes on, false cancels.
        const sound::SoundExportResult result = sound::exportMorseSound(morse, tone(c.rate), path, [&](double done) {
            progress.push_back(done);
            return true;
        });
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(entries(dir), QStringList{c.name});
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        // The last report has to be exactly 1.0, not merely close to it.
        EXPECT_EQ(progress.back(), 1.0);

        const std::vector<float> made = render(morse, tone(c.rate));
        sound::SoundFileReader reader;
        ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
        EXPECT_EQ(reader.sampleRate(), c.rate);
        EXPECT_EQ(reader.channels(), 1);
        const std::vector<float> back = readBack(path, reader);
        // MP3 comes in frames of 1152 samples; libsndfile reads the encoder's note of the
        // padding (the LAME tag) and drops it.
        EXPECT_EQ(back.size(), made.size());
        if (c.lossless) {
            // The tolerance is two steps of a 16-bit sample, room for the rounding on the way into
            // the file and back.
            for (std::size_t i = 0; i < made.size(); ++i) ASSERT_NEAR(back[i], made[i], 2.0 / 32767) << "sample " << i;
        } else {
            // A lossy copy sounds where the marks are and is near silent in the gaps.
            double inMarks = 0, inGaps = 0;
            std::size_t markSamples = 0;
            // Marks are looked for in the samples as made, not in the copy: lossy coding leaves
            // small values in the gaps, where marksIn() needs exact zeros.
            for (const Mark& m : marksIn(made)) {
                for (std::int64_t i = m.begin; i < m.end; ++i) inMarks += double(back[std::size_t(i)]) * back[std::size_t(i)];
                markSamples += std::size_t(m.end - m.begin);
            }
            for (std::size_t i = 0; i < made.size(); ++i) {
                if (made[i] == 0) inGaps += double(back[i]) * back[i];
            }
            const double markRms = std::sqrt(inMarks / double(markSamples));
            // Marks are exactly the nonzero samples of the sound as made, so the samples left over
            // are the gaps.
            const double gapRms = std::sqrt(inGaps / double(made.size() - markSamples));
            // A sine of amplitude a has an RMS of a / 1.414, so 0.4 asks for an amplitude of about
            // 0.57, with the rises and falls counted in.
            EXPECT_GT(markRms, 0.4);
            EXPECT_LT(gapRms, 0.05);
        }
    }
}

TEST(SoundFiles, ACancelledOrFailedExportLeavesNothingUnderTheName) {
    QString morse;
    // 40 words of 50 units at 40 ms make 80 s of sound, long enough to be interrupted partway.
    for (int i = 0; i < 40; ++i) morse += morseOf("PARIS ");
    for (const QString name : {"x.wav", "x.flac", "x.ogg"}) {
        SCOPED_TRACE(name.toStdString());
        {
            TempDir dir;
            int calls = 0;
            // The first two reports let the export go on and the third cancels it.
            const sound::SoundExportResult result =
                sound::exportMorseSound(morse, tone(44100), dir.file(name), [&](double) { return ++calls < 3; });
            EXPECT_TRUE(result.cancelled);
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(entries(dir), QStringList{});
        }
        {
            // An earlier file of the name stays as it was.
            TempDir dir;
            const QString path = dir.write(name, "earlier");
            // The cancel comes at the first report of half or more, when much of the sound is
            // already made. The earlier content can survive that only if the export does not write
            // into the named file as it goes.
            const sound::SoundExportResult result =
                sound::exportMorseSound(morse, tone(44100), path, [](double done) { return done < 0.5; });
            EXPECT_TRUE(result.cancelled);
            EXPECT_EQ(testing_support::readAll(path), "earlier");
            EXPECT_EQ(entries(dir), QStringList{name});
        }
        {
            TempDir dir;
            // Declared outside the inner block so that it outlives the DiskFull object, whose
            // scope covers the export alone; the checks below run after it is gone.
            sound::SoundExportResult result;
            {
                const DiskFull full(20000);
                result = sound::exportMorseSound(morse, tone(44100), dir.file(name));
            }
            EXPECT_FALSE(result.ok);
            EXPECT_FALSE(result.cancelled);
            // The message has to name the file, and a failure must not pass for a cancel.
            EXPECT_TRUE(result.error.contains(name)) << result.error.toStdString();
            EXPECT_EQ(entries(dir), QStringList{});
        }
    }
}

TEST(SoundFiles, NamesThatCannotBeWrittenAreRefusedWithTheirReason) {
    TempDir dir;
    QDir(dir.path()).mkdir("folder.wav");
    struct Case {
        QString path;
        QString says;
    };
    // The folder has a known extension, so it is refused for being a folder and not for its
    // format. A name without an extension gets the message without a quoted one.
    const Case cases[] = {
        {dir.file("morse.xyz"), "unknown kind of sound file \".xyz\""},
        {dir.file("morse"), "unknown kind of sound file"},
        {dir.file("folder.wav"), "is a folder"},
        {dir.file("missing/morse.wav"), "Cannot write"},
    };
    for (const Case& c : cases) {
        sound::SoundFileWriter writer;
        EXPECT_FALSE(writer.open(c.path, 44100));
        EXPECT_TRUE(writer.errorString().contains(c.says)) << writer.errorString().toStdString();
    }
    // A refused name leaves nothing behind, and the missing folder is not created.
    EXPECT_EQ(entries(dir), QStringList{"folder.wav"});
    EXPECT_EQ(sound::soundFormatForFileName("a.Flac"), SoundFileFormat::Flac);
    // A lone dash has no extension, yet it is taken as WAV instead of being refused.
    EXPECT_EQ(sound::soundFormatForFileName("-"), SoundFileFormat::Wav);
    EXPECT_TRUE(sound::writableSoundFormats().contains(SoundFileFormat::OggVorbis));
}

TEST(SoundFileReader, MixesChannelsDownAndRefusesWhatIsNoSound) {
    TempDir dir;
    // A stereo file whose channels are x and -x/2 reads as x/4.
    {
        SF_INFO info{};
        info.samplerate = 16000;
        info.channels = 2;
        // Float samples avoid rounding to integers, which allows the tight tolerance of 1e-6
        // below.
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(dir.file("stereo.wav").toLocal8Bit().constData(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        std::vector<float> frames;
        for (int i = 0; i < 5000; ++i) {
            const float x = float(std::sin(i * 0.1));
            frames.push_back(x);
            frames.push_back(-x / 2);
        }
        // The count is in frames, not in values: 5000 frames of two interleaved channels are 10000
        // floats.
        sf_writef_float(file, frames.data(), 5000);
        // Closing completes the file, so it has to come before the reader opens it.
        sf_close(file);
    }
    sound::SoundFileReader reader;
    ASSERT_TRUE(reader.open(dir.file("stereo.wav")));
    EXPECT_EQ(reader.channels(), 2);
    EXPECT_EQ(reader.frames(), 5000);
    const std::vector<float> mono = readBack(dir.file("stereo.wav"), reader);
    ASSERT_EQ(mono.size(), 5000u);
    // The mix is the mean of the channels: (x - x/2) / 2 = x/4.
    for (int i = 0; i < 5000; ++i) ASSERT_NEAR(mono[std::size_t(i)], std::sin(i * 0.1) / 4, 1e-6);

    // The same reader is used again on purpose: a failed open() must replace the state and the
    // error text of the file before.
    EXPECT_FALSE(reader.open(dir.write("text.wav", "not a sound file at all")));
    EXPECT_TRUE(reader.errorString().contains("not a sound file")) << reader.errorString().toStdString();
    EXPECT_FALSE(reader.open(dir.file("missing.wav")));
    EXPECT_TRUE(reader.errorString().contains("not found"));
    EXPECT_EQ(reader.read(std::vector<float>(10).data(), 10), 0);
}

TEST(SoundExportJob, RunsOnAThreadOfItsOwnAndCanBeCancelled) {
    QString morse;
    for (int i = 0; i < 200; ++i) morse += morseOf("PARIS ");
    TempDir dir;
    {
        sound::SoundExportJob job(morse, tone(8000), dir.file("job.flac"));
        QSignalSpy progress(&job, &sound::SoundExportJob::progressChanged);
        QSignalSpy finished(&job, &sound::SoundExportJob::finished);
        job.start();
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_TRUE(job.result().ok) << job.result().error.toStdString();
        EXPECT_EQ(progress.last().at(0).toInt(), 1000);
        EXPECT_EQ(finished.first().at(0).value<sound::SoundExportResult>().frames,
                  sound::MorseSound(morse, tone(8000)).totalSamples());
    }
    {
        sound::SoundExportJob job(morse, tone(8000), dir.file("cancelled.flac"));
        QSignalSpy finished(&job, &sound::SoundExportJob::finished);
        QObject::connect(&job, &sound::SoundExportJob::progressChanged, &job, [&](int permille) {
            if (permille > 0) job.cancel();
        });
        job.start();
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_TRUE(job.result().cancelled);
    }
    {
        // No thread to write it on: a failure said at once, with the reason, and nothing to wait for.
        sound::SoundExportJob job(morse, tone(8000), dir.file("unstarted.flac"));
        {
            const testing_support::ThreadsCannotStart noThreads;
            job.start();
        }
        EXPECT_FALSE(job.isRunning());
        EXPECT_TRUE(job.wait(0));
        EXPECT_FALSE(job.result().ok);
        EXPECT_TRUE(job.result().error.endsWith("Cannot allocate memory")) << job.result().error.toStdString();
    }
    EXPECT_EQ(entries(dir), QStringList{"job.flac"});
}
