// How much of a recording's text the reading gets right: recordings made with the program's own
// tone generator, with white noise, fading and speed steps, each read whole. Prints one line per
// kind of recording: the part of the characters right (by edit distance), mean and worst over
// the seeds. SHOW=1 prints what was read, ONLY=TEXT runs only the lines whose name holds TEXT,
// LIVE=1 reads each recording as a live reading does, in blocks.
#include "sound/recording/KeyedTone.h"
#include "sound/recording/RecordingDecoder.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

using keying_test::ShippedMorse;

constexpr int Rate = 11025;
constexpr int Pitch = 700;
const QString First = QStringLiteral("CQ CQ DE DL1ABC DL1ABC PSE K UR RST 599 599 NAME PETER QTH BERLIN");
const QString Second = QStringLiteral("R R TNX FER CALL OM UR 579 579 NAME JOHN QTH LONDON HW CPY");

QString simplified(const QString& text) { return text.simplified(); }

double partRight(const QString& want, const QString& got) {
    const QString a = simplified(want), b = simplified(got);
    std::vector<int> row(std::size_t(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int up = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({up + 1, row[std::size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return std::max(0.0, 1.0 - double(row.back()) / double(a.size()));
}

sound::ToneSettings at(int wpm) {
    sound::ToneSettings settings;
    settings.wpm = wpm;
    settings.pitch = Pitch;
    settings.sampleRate = Rate;
    return settings;
}

struct Read {
    QString text;
    recording::RecordingResult result;
};

Read read(const ShippedMorse& morse, const std::vector<float>& samples, const recording::DecoderLocks& locks = {}) {
    recording::RecordingDecoder decoder(Rate, engine::morse::Layout::Spaced, locks);
    QString live;
    if (std::getenv("LIVE")) {
        // As a sound device hands the samples over, in blocks of 20 ms, each piece taken at once.
        decoder.readLive();
        for (std::size_t at = 0; at < samples.size(); at += Rate / 50) {
            decoder.feed(std::span(samples).subspan(at, std::min<std::size_t>(Rate / 50, samples.size() - at)));
            live += decoder.takeMorse();
        }
    } else {
        decoder.feed(samples);
    }
    Read r{{}, decoder.finish()};
    r.result.morse.prepend(live);
    r.text = morse.toText(r.result.morse);
    if (std::getenv("SHOW")) std::printf("  %.0f Hz %.1f..%.1f WPM %s\n", r.result.toneHz, r.result.firstWpm, r.result.lastWpm, qPrintable(r.text.simplified()));
    if (std::getenv("SHOW_MORSE")) std::printf("  [%s]\n", qPrintable(r.result.morse));
    if (std::getenv("SHOW_MORSE")) for (const auto& u : r.result.unreadable) std::printf("  unreadable %.1f..%.1f\n", u.from, u.to);
    return r;
}

void row(const char* what, int seeds, const std::function<double(std::uint32_t seed)>& one) {
    if (const char* only = std::getenv("ONLY"); only && !std::strstr(what, only)) return;
    double sum = 0, worst = 1;
    for (int seed = 1; seed <= seeds; ++seed) {
        const double right = one(std::uint32_t(seed));
        sum += right;
        worst = std::min(worst, right);
    }
    std::printf("%-60s %6.1f %%  (worst %5.1f %% of %d)\n", what, 100 * sum / seeds, 100 * worst, seeds);
    std::fflush(stdout);
}

}  // namespace

int main() {
    const ShippedMorse morse(QStringLiteral("International.dic"));
    const QString firstMorse = morse.toMorse(First), secondMorse = morse.toMorse(Second);
    const double amplitude = at(20).volume;
    const int seeds = 5;

    for (const int wpm : {12, 15, 25, 35, 60}) {
        const QString name = QStringLiteral("clean %1 WPM").arg(wpm);
        row(name.toUtf8().constData(), 1, [&](std::uint32_t) {
            return partRight(First, read(morse, recording_test::generatedSound(firstMorse, at(wpm))).text);
        });
    }
    for (const double snr : {10.0, 0.0, -5.0, -6.0, -8.0, -10.0}) {
        const QString name = QStringLiteral("white noise, full band, %1 dB, 25 WPM").arg(snr);
        row(name.toUtf8().constData(), seeds, [&](std::uint32_t seed) {
            std::vector<float> s = recording_test::generatedSound(firstMorse, at(25));
            recording_test::addNoise(s, Rate, amplitude, snr, Rate / 2.0, seed);
            return partRight(First, read(morse, s).text);
        });
    }
    for (const double snr : {-6.0, -8.0, -10.0}) {
        const QString name = QStringLiteral("white noise, full band, %1 dB, locked 25 WPM").arg(snr);
        row(name.toUtf8().constData(), seeds, [&](std::uint32_t seed) {
            std::vector<float> s = recording_test::generatedSound(firstMorse, at(25));
            recording_test::addNoise(s, Rate, amplitude, snr, Rate / 2.0, seed);
            return partRight(First, read(morse, s, {25.0, {}}).text);
        });
    }
    for (const double depth : {6.0, 10.5, 14.0, 20.0}) {
        const QString name = QStringLiteral("slow fade (0.15 Hz) to -%1 dB, 20 WPM").arg(depth);
        row(name.toUtf8().constData(), 1, [&](std::uint32_t) {
            std::vector<float> s = recording_test::generatedSound(firstMorse, at(20));
            recording_test::fade(s, Rate, depth, 0.15);
            return partRight(First, read(morse, s).text);
        });
    }
    for (const double hz : {0.25, 0.5}) {
        for (const double depth : {10.0, 14.0, 20.0}) {
            const QString name = QStringLiteral("fade %1 Hz to -%2 dB, no noise, 20 WPM").arg(hz).arg(depth);
            row(name.toUtf8().constData(), 1, [&](std::uint32_t) {
                std::vector<float> s = recording_test::generatedSound(firstMorse, at(20));
                recording_test::fade(s, Rate, depth, hz);
                return partRight(First, read(morse, s).text);
            });
        }
    }
    // The signal-to-noise ratio taken at the fade's strongest, at its mean power, and at its
    // weakest.
    struct Reference {
        const char* name;
        double belowPeakDb;
    };
    for (const Reference reference : {Reference{"at the peak", 0}, Reference{"at the mean", 5.5}, Reference{"at the trough", 20}}) {
        for (const double hz : {0.1, 0.25, 0.5}) {
            const QString name = QStringLiteral("fade %1 Hz to -20 dB, +10 dB in 500 Hz %2").arg(hz).arg(reference.name);
            row(name.toUtf8().constData(), seeds, [&](std::uint32_t seed) {
                std::vector<float> s = recording_test::generatedSound(firstMorse, at(20));
                recording_test::fade(s, Rate, 20, hz);
                recording_test::addNoise(s, Rate, amplitude, 10 + reference.belowPeakDb, 500, seed);
                return partRight(First, read(morse, s).text);
            });
        }
    }
    // A shallower fade, the tone 10 dB above the noise in 500 Hz where it is weakest (as the
    // tests read it).
    for (const double hz : {0.1, 0.25, 0.5}) {
        const QString name = QStringLiteral("fade %1 Hz to -10 dB, +10 dB in 500 Hz at the trough").arg(hz);
        row(name.toUtf8().constData(), seeds, [&](std::uint32_t seed) {
            std::vector<float> s = recording_test::generatedSound(firstMorse, at(20));
            recording_test::fade(s, Rate, 10, hz);
            recording_test::addNoise(s, Rate, amplitude, 10 + 10, 500, seed);
            return partRight(First, read(morse, s).text);
        });
    }
    struct Step {
        int from, to;
        double pause;
    };
    for (const Step step : {Step{15, 30, 1.5}, Step{30, 15, 1.5}, Step{15, 30, 0}, Step{30, 15, 0}, Step{20, 35, 1}}) {
        const QString name = QStringLiteral("%1 then %2 WPM, %3 s between: second part").arg(step.from).arg(step.to).arg(step.pause);
        row(name.toUtf8().constData(), 1, [&](std::uint32_t) {
            std::vector<float> s = recording_test::generatedSound(firstMorse + "       ", at(step.from));
            const std::vector<float> second = recording_test::generatedSound(secondMorse, at(step.to), step.pause);
            s.insert(s.end(), second.begin(), second.end());
            const QString text = simplified(read(morse, s).text);
            const QString firstPart = simplified(First);
            // The second station's part: what follows the first one's last word.
            const qsizetype cut = text.indexOf(QStringLiteral("BERLIN"));
            return partRight(Second, cut < 0 ? text : text.mid(cut + 6));
        });
    }
    std::vector<float> noise = recording_test::whiteNoise(20, Rate, 0.2, 1);
    const Read none = read(morse, noise);
    std::printf("noise alone: %s\n", none.result.decoded() ? qPrintable("letters: " + none.text.left(40))
                                                          : qPrintable(none.result.reason()));
    return 0;
}
