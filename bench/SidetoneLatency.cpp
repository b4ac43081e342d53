// The manual key's sidetone through the sound server: from the key going down to the first
// sample of its tone at the server, and how much of a first element sounds. The tone is read
// back from the monitor of the server's default sink (bench/run gives the program a server of
// its own with a null sink), so the times include the reading's own delay: they are upper
// bounds (parec's own latency is asked to be 1 ms). Prints "median_ms p95_ms shortest_element_percent trials".
#include "sound/Sidetone.h"
#include "sound/SoundSettings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Trials = 60;
constexpr auto Element = std::chrono::milliseconds(60);  // a dot at 20 WPM
constexpr auto Between = std::chrono::milliseconds(300);

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Trial {
    Clock::time_point keyed;
    std::optional<Clock::time_point> firstSample;  // above a tenth of full scale
    // The element's energy and the tone's peak: a mark of half-amplitude length T with raised
    // cosine edges of rise r holds A²/2 · (T − r/4), so T follows from its samples alone, free of
    // the times the reads came at and of where the cycles' peaks fall.
    double energy = 0;
    int peak = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Qt lists no monitor sources: the server's own recorder reads the sink's monitor, with the
    // shortest latency it allows.
    QProcess recorder;
    recorder.start(QStringLiteral("parec"), {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--format=s16le"),
                                            QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                                            QStringLiteral("--latency-msec=1"), QStringLiteral("--raw")});
    if (!recorder.waitForStarted()) {
        std::fprintf(stderr, "parec cannot be started (pulseaudio-utils)\n");
        return 1;
    }
    QIODevice* input = &recorder;
    QByteArray carried;  // an odd byte left from the last read

    sound::SoundSettings settings;
    settings.sidetoneVolume = 0.5;
    sound::Sidetone sidetone;
    sidetone.setTone(settings.sidetoneTone(48000));
    if (!sidetone.setEnabled(true)) {
        std::fprintf(stderr, "the sidetone cannot be opened: %s\n", qPrintable(sidetone.errorString()));
        return 1;
    }

    std::vector<Trial> trials;
    const double rise = settings.sidetoneTone(48000).clamped().riseMs;
    // Each sample's time: the time it was read less the samples read after it.
    QObject::connect(&recorder, &QProcess::readyReadStandardOutput, [&] {
        const Clock::time_point now = Clock::now();
        const QByteArray bytes = carried + input->readAll();
        carried = bytes.size() % 2 ? bytes.right(1) : QByteArray();
        const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
        const qsizetype count = bytes.size() / 2;
        if (trials.empty()) return;
        Trial& trial = trials.back();
        for (qsizetype i = 0; i < count; ++i) {
            const Clock::time_point at = now - std::chrono::microseconds((count - i) * 1'000'000 / 48000);
            if (at < trial.keyed) continue;
            const int level = std::abs(int(samples[i]));
            if (!trial.firstSample && level > 3277) trial.firstSample = at;
            trial.energy += double(samples[i]) * samples[i];
            trial.peak = std::max(trial.peak, level);
        }
    });

    QTimer next;
    next.setTimerType(Qt::PreciseTimer);
    next.setSingleShot(true);
    std::function<void()> keyOnce = [&] {
        if (int(trials.size()) == Trials) {
            QTimer::singleShot(Between, &app, &QCoreApplication::quit);
            return;
        }
        trials.push_back({Clock::now(), {}, 0, 0});
        sidetone.keyDown();
        QTimer::singleShot(Element, Qt::PreciseTimer, &app, [&] {
            sidetone.keyUp();
            QTimer::singleShot(Between, Qt::PreciseTimer, &app, keyOnce);
        });
    };
    QTimer::singleShot(1000, Qt::PreciseTimer, &app, keyOnce);  // the stream settles first
    app.exec();

    std::vector<double> delays;
    double shortest = 1e9;
    for (const Trial& t : trials) {
        if (!t.firstSample || t.peak == 0) continue;
        delays.push_back(ms(*t.firstSample - t.keyed));
        const double lengthMs = t.energy / (double(t.peak) * t.peak / 2) / 48.0 + rise / 4;
        shortest = std::min(shortest, 100 * lengthMs / ms(Element));
    }
    if (delays.empty()) {
        std::fprintf(stderr, "no tone came back from the monitor\n");
        return 1;
    }
    std::sort(delays.begin(), delays.end());
    const double median = delays[delays.size() / 2];
    const double p95 = delays[std::min(delays.size() - 1, std::size_t(std::ceil(0.95 * double(delays.size()))) - 1)];
    std::printf("%.1f %.1f %.1f %zu\n", median, p95, shortest, delays.size());
    recorder.kill();
    recorder.waitForFinished();
    return 0;
}
