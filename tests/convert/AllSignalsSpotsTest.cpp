// tappograph-convert --all-signals: the callsigns of every signal as spots, one a line, from a
// recording of two stations keyed over each other (each made by tappograph-convert --audio, mixed
// here), and the options it does not go with.
#include "sound/SoundFileReader.h"
#include "sound/SoundFileWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

using testing_support::TempDir;

namespace {

struct Outcome {
    int status = -1;
    QString out, err;
};

Outcome convert(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QDir(testing_support::binDir()).filePath("tappograph-convert"), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

std::vector<float> samplesOf(const QString& path, int& rate) {
    sound::SoundFileReader reader;
    EXPECT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    rate = reader.sampleRate();
    std::vector<float> samples(std::size_t(reader.frames()));
    samples.resize(std::size_t(reader.read(samples.data(), qsizetype(samples.size()))));
    return samples;
}

// A station's sound as the program makes it.
std::vector<float> station(const TempDir& folder, const QString& text, int wpm, int hz, int& rate) {
    const QString wav = folder.file(QStringLiteral("%1.wav").arg(hz));
    const Outcome made = convert({"--audio", wav, "--wpm", QString::number(wpm), "--tone", QString::number(hz), "--volume", "0.4"},
                                 text.toUtf8());
    EXPECT_EQ(made.status, 0) << made.err.toStdString();
    return samplesOf(wav, rate);
}

}  // namespace

// Two stations at their own speeds and pitches, the second starting while the first sends:
// each callsign once, on its station's pitch, at a time within its station's sound.
TEST(AllSignalsSpots, EachStationsCallsignIsASpotOnItsPitch) {
    const TempDir folder;
    int rate = 0;
    const std::vector<float> first = station(folder, "CQ CQ DE DL1ABC DL1ABC K", 18, 650, rate);
    const std::vector<float> second = station(folder, "TEST OK2XYZ OK2XYZ TEST", 28, 1100, rate);
    const auto offset = std::size_t(2.5 * rate);
    std::vector<float> mixed(std::max(first.size(), offset + second.size()) + std::size_t(rate), 0.0f);
    for (std::size_t i = 0; i < first.size(); ++i) mixed[i] += first[i];
    for (std::size_t i = 0; i < second.size(); ++i) mixed[offset + i] += second[i];
    sound::SoundFileWriter writer;
    ASSERT_TRUE(writer.open(folder.file("mixed.wav"), rate));
    ASSERT_TRUE(writer.write(mixed.data(), qsizetype(mixed.size())));
    ASSERT_TRUE(writer.commit());

    const Outcome spots = convert({"--from-audio", folder.file("mixed.wav"), "--all-signals"});
    ASSERT_EQ(spots.status, 0) << spots.err.toStdString();
    EXPECT_TRUE(spots.err.isEmpty()) << spots.err.toStdString();
    const QStringList lines = spots.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << spots.out.toStdString();
    const QRegularExpression spot(QStringLiteral("^00:00:(\\d\\d)  (\\d+) Hz  ([A-Z0-9/]+)$"));
    struct Expected {
        QString call;
        int hz;
        double from, to;  // seconds: the station's sound
    };
    const Expected expected[] = {{"DL1ABC", 650, 0, double(first.size()) / rate},
                                 {"OK2XYZ", 1100, 2.5, 2.5 + double(second.size()) / rate}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.call.toStdString());
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith("  " + e.call); });
        ASSERT_NE(found, lines.end()) << spots.out.toStdString();
        const QRegularExpressionMatch match = spot.match(*found);
        ASSERT_TRUE(match.hasMatch()) << found->toStdString();
        EXPECT_EQ(match.captured(2).toInt(), e.hz);
        EXPECT_GE(match.captured(1).toDouble(), std::floor(e.from));
        EXPECT_LE(match.captured(1).toDouble(), e.to + 1);
    }
}

TEST(AllSignalsSpots, OptionsItDoesNotGoWithAreWrongUsage) {
    const TempDir folder;
    const QString wav = folder.file("any.wav");
    struct Case {
        QStringList arguments;
        QString said;
    };
    const Case cases[] = {
        {{"--all-signals"}, "--all-signals reads Morse: it goes with --listen or --from-audio"},
        {{"--from-audio", wav, "--all-signals", "--tone", "700"}, "--tone locks one pitch"},
        {{"--from-audio", wav, "--all-signals", "--audio", folder.file("out.wav")}, "it does not go with --audio"},
        {{"--listen", "--all-signals", "--strict"}, "does not go with --strict"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome outcome = convert(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.contains(c.said)) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.out.isEmpty());
    }
    const Outcome missing = convert({"--from-audio", folder.file("missing.wav"), "--all-signals"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.isEmpty());
}
