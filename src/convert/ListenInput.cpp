#include "convert/ListenInput.h"

#include "engine/ConversionPass.h"
#include "platform/text/FileAccess.h"
#include "sound/listen/DecoderLockText.h"
#include "sound/listen/AudioInput.h"
#include "sound/listen/LiveReading.h"
#include "sound/SoundFileReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace convert {
namespace {

// A word ends at five spaces or more (a word gap of the spaced notation).
const QRegularExpression kWordGap(QStringLiteral(" {5,}"));

// Signals that end the listening, turned into a notice on the event loop.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

bool catchEndingSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
    return true;
}

// Writes to standard output, line-buffered; false (said why) when it does not take it all.
bool writeOut(const QString& piece, const std::function<void(const QString&)>& say) {
    const QByteArray bytes = piece.toUtf8();
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        say(QStringLiteral("cannot write standard output: %1").arg(text::systemReason(errno ? errno : EIO)));
        return false;
    }
    return true;
}

}  // namespace

SpotLines::SpotLines(const engine::ConversionPass& pass, std::function<QTime(double seconds)> timeOf,
                     std::function<void(const QString&)> write)
    : spotter_([&pass](const QString& morse) { return pass.run(morse); }), timeOf_(std::move(timeOf)), write_(std::move(write)) {}

void SpotLines::take(const std::vector<listen::SignalNews>& news) {
    for (const listen::Spot& spot : spotter_.take(news)) {
        write_(listen::spotText(timeOf_(spot.atSeconds), spot.hz, spot.call) + u'\n');
    }
}

int spotRecording(const QString& path, const recording::DecoderLocks& locks, const engine::ConversionPass& pass,
                  const std::function<void(const QString&)>& say) {
    sound::SoundFileReader file;
    if (!file.open(path)) {
        say(file.errorString());
        return 1;
    }
    bool written = true;
    SpotLines spots(
        pass, [](double seconds) { return QTime(0, 0).addMSecs(int(std::lround(seconds * 1000))); },
        [&](const QString& line) { written = written && writeOut(line, say); });
    listen::AllSignalsReader reader(file.sampleRate(), locks);
    std::vector<float> block(std::size_t(std::max(1024, file.sampleRate() / 10)));
    while (const qsizetype n = file.read(block.data(), qsizetype(block.size()))) {
        reader.feed(std::span(block).first(std::size_t(n)));
        spots.take(reader.takeNews());
        if (!written) return 1;
    }
    if (file.failed()) {
        say(file.errorString());
        return 1;
    }
    reader.finish();
    spots.take(reader.takeNews());
    return written ? 0 : 1;
}

std::optional<QString> checkSpeedRange(const recording::SpeedRange& range) {
    switch (listen::checkSpeedRange(range)) {
    case listen::LockProblem::None:
        return std::nullopt;
    case listen::LockProblem::SlowerNotFirst:
        return QStringLiteral("--wpm %1-%2: the slower speed comes first").arg(range.slowest).arg(range.fastest);
    default:
        return QStringLiteral("--wpm %1-%2: the speeds must lie between %3 and %4 words per minute")
            .arg(range.slowest)
            .arg(range.fastest)
            .arg(listen::slowestLockWpm())
            .arg(listen::fastestLockWpm());
    }
}

LiveText::LiveText(const engine::ConversionPass& pass, std::function<void(const QString&)> write)
    : pass_(pass), write_(std::move(write)) {}

void LiveText::add(const QString& morse) {
    pending_ += morse;
    qsizetype end = -1;
    for (QRegularExpressionMatchIterator it = kWordGap.globalMatch(pending_); it.hasNext();) {
        end = it.next().capturedEnd();
    }
    if (end < 0) return;
    writeWords(pending_.left(end));
    pending_.remove(0, end);
}

void LiveText::finish() {
    writeWords(pending_ + QStringLiteral("       "));
    pending_.clear();
    if (column_ > 0) write_(QStringLiteral("\n"));
    column_ = 0;
}

void LiveText::writeWords(const QString& morse) {
    for (const QString& word : pass_.run(morse).split(u' ', Qt::SkipEmptyParts)) {
        if (column_ > 0 && column_ + 1 + word.size() > LineLength) {
            write_(QStringLiteral("\n"));
            column_ = 0;
        }
        write_(column_ > 0 ? u' ' + word : word);
        column_ += (column_ > 0 ? 1 : 0) + word.size();
    }
}

int listen(const ListenRequest& request, const engine::ConversionPass& pass, const std::function<void(const QString&)>& say) {
    std::optional<listen::InputDevice> device;
    if (request.device) {
        const std::vector<listen::InputDevice> devices = listen::inputDevices();
        device = listen::findInputDevice(*request.device, devices);
        if (!device) {
            say(devices.empty() ? QStringLiteral("no audio input is called \"%1\": the machine offers none").arg(*request.device)
                                : QStringLiteral("no audio input is called \"%1\"; the inputs are:\n%2")
                                      .arg(*request.device, listen::deviceList(devices).chopped(1)));
            return 1;
        }
    }
    listen::LiveReading reading(listen::qtAudioInputFactory()(device), request.locks);
    if (request.seconds) reading.stopAfter(*request.seconds);
    if (request.allSignals) reading.readAllSignals();

    bool written = true;
    LiveText text(pass, [&](const QString& piece) {
        if (!written) return;
        const QByteArray bytes = piece.toUtf8();
        if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size()) ||
            std::fflush(stdout) != 0) {
            say(QStringLiteral("cannot write standard output: %1").arg(text::systemReason(errno ? errno : EIO)));
            written = false;
            reading.stop();
        }
    });
    const QDateTime startedAt = QDateTime::currentDateTimeUtc();
    SpotLines spots(
        pass, [&](double seconds) { return startedAt.addMSecs(std::llround(seconds * 1000)).time(); },
        [&](const QString& line) {
            if (written && !(written = writeOut(line, say))) reading.stop();
        });
    int status = 0;
    QObject::connect(&reading, &listen::LiveReading::morseRead, [&](const QString& morse) { text.add(morse); });
    QObject::connect(&reading, &listen::LiveReading::signalsRead,
                     [&](const std::vector<listen::SignalNews>& news) { spots.take(news); });
    QObject::connect(&reading, &listen::LiveReading::ended, [&](const QString& failure) {
        if (!failure.isEmpty()) {
            say(failure);
            status = 1;
        }
        QCoreApplication::exit();
    });
    std::optional<QSocketNotifier> interrupted;
    if (catchEndingSignals()) {
        interrupted.emplace(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(&*interrupted, &QSocketNotifier::activated, [&] { reading.stop(); });
    }
    if (!reading.start()) {
        say(reading.errorString());
        return 1;
    }
    if (reading.running()) QCoreApplication::exec();
    // An input stopped inside its own notice is let go by a queued call: it runs now, while the
    // sound server's connection is still there.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    text.finish();
    return written ? status : 1;
}

}  // namespace convert
