// tappograph-convert --listen through a real sound server: a PulseAudio daemon of the test's own,
// in its own runtime folder, with a null sink; a recording made by tappograph-convert --audio is
// played into the sink and read from its monitor.
#include "sound/SoundFileReader.h"
#include "sound/SoundFileWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <optional>

using testing_support::TempDir;

namespace {

const QString kSink = QStringLiteral("tappograph_test");
// Qt lists no monitor sources, so the monitor of the null sink is offered as a source of its own
// under this name, as a user would pick a sound server's recording of what it plays.
const QString kInput = QStringLiteral("tappograph_listen");
const QString kInputDescription = QStringLiteral("Tappograph-test-input");

struct Outcome {
    int status = -1;
    QByteArray out, err;
};

// A PulseAudio daemon that lives as long as the object, in `folder`: its runtime folder, home and
// configuration are there, so it meets no other sound server and leaves nothing behind. It
// does not go into the background, so that the test can end it; run as root (as in CI) it only
// warns.
class SoundServer {
public:
    explicit SoundServer(const TempDir& folder) {
        QDir(folder.path()).mkpath("run");
        QFile::setPermissions(folder.file("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.remove("PULSE_SERVER");
        environment_.remove("DBUS_SESSION_BUS_ADDRESS");
        environment_.insert("XDG_RUNTIME_DIR", folder.file("run"));
        environment_.insert("PULSE_RUNTIME_PATH", folder.file("run/pulse"));
        environment_.insert("HOME", folder.path());
        environment_.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
        daemon_.setProcessEnvironment(environment_);
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        daemon_.start(QStringLiteral("pulseaudio"),
                      {"--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
                       "--realtime=no", "--high-priority=no",
                       "--log-target=stderr", "--load=module-native-protocol-unix",
                       QStringLiteral("--load=module-null-sink sink_name=%1").arg(kSink),
                       QStringLiteral("--load=module-remap-source source_name=%1 master=%2.monitor "
                                      "source_properties=device.description=%3")
                           .arg(kInput, kSink, kInputDescription)});
        if (!daemon_.waitForStarted(10000)) return;
        for (const QDeadlineTimer deadline(15000); !deadline.hasExpired(); QThread::msleep(50)) {
            if (daemon_.state() != QProcess::Running) return;
            // Ready once the last module is loaded: the server answers before it has loaded them all.
            const Outcome sources = run("pactl", {"list", "short", "sources"});
            if (sources.status == 0 && QString::fromUtf8(sources.out).contains(kInput)) {
                ready_ = true;
                return;
            }
        }
    }
    ~SoundServer() {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    bool ready() const { return ready_; }
    QString log() { return QString::fromLocal8Bit(daemon_.readAll()); }
    const QProcessEnvironment& environment() const { return environment_; }

    // A program run against this server to its end.
    Outcome run(const QString& program, const QStringList& arguments, int timeoutMs = 30000) const {
        QProcess process;
        process.setProcessEnvironment(environment_);
        process.start(program, arguments);
        process.closeWriteChannel();
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

    // Whether a program records from the server now.
    bool someoneRecords() const { return !run("pactl", {"list", "short", "source-outputs"}).out.trimmed().isEmpty(); }

private:
    QProcessEnvironment environment_;
    QProcess daemon_;
    bool ready_ = false;
};

QString converter() { return QDir(testing_support::binDir()).filePath("tappograph-convert"); }

class ListenSoundServerTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"pulseaudio", "pactl", "paplay"}) {
            ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty())
                << program << " is missing: scripts/deps installs pulseaudio and pulseaudio-utils";
        }
        server_.emplace(folder_);
        ASSERT_TRUE(server_->ready()) << server_->log().toStdString();
    }
    void TearDown() override { server_.reset(); }

    // `listener` runs tappograph-convert with `arguments` against the server, once the server
    // has the input open for it.
    void startListening(QProcess& listener, const QStringList& arguments) {
        listener.setProcessEnvironment(server_->environment());
        listener.start(converter(), arguments);
        ASSERT_TRUE(listener.waitForStarted(10000));
        bool recording = false;
        for (const QDeadlineTimer deadline(15000); !recording && !deadline.hasExpired() &&
                                                   listener.state() == QProcess::Running;
             QThread::msleep(50)) {
            recording = server_->someoneRecords();
        }
        ASSERT_TRUE(recording) << listener.readAllStandardError().toStdString();
    }

    TempDir folder_;
    std::optional<SoundServer> server_;
};

}  // namespace

TEST_F(ListenSoundServerTest, WhatIsPlayedIsReadFromTheSinksMonitor) {
    // Some silence first: a sound server's monitor may miss the first moments of a new stream.
    const QString text = "CQ CQ DE DL1ABC DL1ABC PSE K";
    const QString wav = folder_.file("cq.wav");
    QProcess maker;
    maker.start(converter(), {"--audio", wav, "--wpm", "22", "--tone", "650"});
    maker.write(("       " + text + "\n").toUtf8());
    maker.closeWriteChannel();
    ASSERT_TRUE(maker.waitForFinished(30000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();

    QProcess listener;
    // Long enough for the recording (about 12 s) and the time paplay takes to start.
    startListening(listener, {"--listen", kInputDescription, "--seconds", "17"});
    if (HasFatalFailure()) return;
    const Outcome played = server_->run("paplay", {QStringLiteral("--device=%1").arg(kSink), wav});
    EXPECT_EQ(played.status, 0) << played.err.toStdString();

    ASSERT_TRUE(listener.waitForFinished(30000));
    EXPECT_EQ(listener.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(listener.exitCode(), 0) << listener.readAllStandardError().toStdString() << server_->log().toStdString();
    EXPECT_EQ(QString::fromUtf8(listener.readAllStandardOutput()), text + "\n");
}

// With --all-signals, two stations keyed over each other (made by --audio, mixed here) are read
// apart, and their callsigns come as spots with the time of day in UTC.
TEST_F(ListenSoundServerTest, AllSignalsWriteTheCallsignsOfEachStationAsSpots) {
    struct Station {
        QString text;
        int wpm, hz;
        double start;
    };
    std::vector<float> mixed;
    int rate = 0;
    for (const Station& s : {Station{"CQ CQ DE DL1ABC DL1ABC K", 18, 650, 1}, Station{"TEST OK2XYZ OK2XYZ TEST", 28, 1100, 3.5}}) {
        const QString wav = folder_.file(QStringLiteral("%1.wav").arg(s.hz));
        QProcess maker;
        maker.start(converter(), {"--audio", wav, "--wpm", QString::number(s.wpm), "--tone", QString::number(s.hz), "--volume", "0.4"});
        maker.write(s.text.toUtf8());
        maker.closeWriteChannel();
        ASSERT_TRUE(maker.waitForFinished(30000));
        ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
        sound::SoundFileReader reader;
        ASSERT_TRUE(reader.open(wav));
        rate = reader.sampleRate();
        std::vector<float> one(std::size_t(reader.frames()));
        one.resize(std::size_t(reader.read(one.data(), qsizetype(one.size()))));
        const auto from = std::size_t(s.start * rate);
        mixed.resize(std::max(mixed.size(), from + one.size() + std::size_t(rate)), 0.0f);
        for (std::size_t i = 0; i < one.size(); ++i) mixed[from + i] += one[i];
    }
    const QString wav = folder_.file("mixed.wav");
    sound::SoundFileWriter writer;
    ASSERT_TRUE(writer.open(wav, rate));
    ASSERT_TRUE(writer.write(mixed.data(), qsizetype(mixed.size())));
    ASSERT_TRUE(writer.commit());

    QProcess listener;
    // The mix lasts about 18 s.
    startListening(listener, {"--listen", kInputDescription, "--all-signals", "--seconds", "23"});
    if (HasFatalFailure()) return;
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const Outcome played = server_->run("paplay", {QStringLiteral("--device=%1").arg(kSink), wav});
    EXPECT_EQ(played.status, 0) << played.err.toStdString();
    ASSERT_TRUE(listener.waitForFinished(30000));
    EXPECT_EQ(listener.exitCode(), 0) << listener.readAllStandardError().toStdString();

    const QStringList spots = QString::fromUtf8(listener.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(spots.size(), 2) << spots.join(u'|').toStdString();
    const QRegularExpression spot(QStringLiteral("^(\\d\\d:\\d\\d:\\d\\d)  (\\d+ Hz  [A-Z0-9]+)$"));
    QStringList read;
    for (const QString& line : spots) {
        const QRegularExpressionMatch match = spot.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        read << match.captured(2);
        // The time of day in UTC, within the time the sound played (past midnight too).
        int after = before.time().secsTo(QTime::fromString(match.captured(1), "HH:mm:ss"));
        if (after < -43200) after += 86400;
        EXPECT_GE(after, -1) << line.toStdString();
        EXPECT_LE(after, 30) << line.toStdString();
    }
    read.sort();
    EXPECT_EQ(read, (QStringList{"1100 Hz  OK2XYZ", "650 Hz  DL1ABC"}));
}

// An input that is not there is told, with the inputs there are; by description or id, in any case.
TEST_F(ListenSoundServerTest, AnUnknownInputIsToldWithTheInputsThereAre) {
    const Outcome unknown = server_->run(converter(), {"--listen", "No Such Input", "--seconds", "1"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.out.isEmpty());
    const QString said = QString::fromLocal8Bit(unknown.err);
    EXPECT_TRUE(said.contains("no audio input is called \"No Such Input\"")) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("%1 (%2)").arg(kInputDescription, kInput))) << said.toStdString();

    for (const QString& name : {kInput, kInputDescription.toUpper()}) {
        SCOPED_TRACE(name.toStdString());
        const Outcome silent = server_->run(converter(), {"--listen=" + name, "--seconds", "0.5"});
        EXPECT_EQ(silent.status, 0) << silent.err.toStdString();
        EXPECT_TRUE(silent.out.isEmpty()) << silent.out.toStdString();
    }
}
