// How soon the letters of a live reading come: a recording fed to the decoder in blocks of
// random sizes (up to 50 ms, as a sound device delivers them), and for each letter the time from
// the end of its sound to the moment it is handed out. Prints, per speed, free and locked, the
// first letter's latency, the median and the worst, and the worst beyond the letter's own
// following gap; and whether the text read is the file reading's. Also at 20 WPM in noise. AS_FILE=1 reads the blocks as
// a recording is read, not live (as live reading did before it had a way of its own).
#include "sound/recording/KeyedTone.h"
#include "sound/recording/RecordingDecoder.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

namespace {

using keying_test::ShippedMorse;

const QString Text = QStringLiteral("CQ CQ DE DL1ABC DL1ABC PSE K THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG");
constexpr double Lead = 0.5;

struct LetterEnd {
    double at, gap;
};

// When each letter's sound ends, and the gap after it.
std::vector<LetterEnd> letterEnds(const QString& morse, double wpm) {
    const double unit = 1.2 / wpm;
    std::vector<LetterEnd> ends;
    double t = Lead;
    for (qsizetype i = 0; i < morse.size();) {
        if (morse[i] == u' ') {
            qsizetype run = 0;
            while (i < morse.size() && morse[i] == u' ') ++i, ++run;
            if (run >= 3 && !ends.empty() && ends.back().gap == 0) ends.back().gap = double(run) * unit;
            t += double(run) * unit;
            continue;
        }
        t += (morse[i] == u'-' ? 3 : 1) * unit;
        ++i;
        if (i == morse.size() || morse.mid(i, 3) == QStringLiteral("   ")) ends.push_back({t, 0});
    }
    if (!ends.empty() && ends.back().gap == 0) ends.back().gap = 3 * unit;
    return ends;
}

qsizetype completeLetters(const QString& morse) {
    qsizetype letters = 0;
    for (qsizetype i = 0; i + 3 <= morse.size(); ++i) {
        if (morse[i] != u' ' && morse.mid(i + 1, 3) == QStringLiteral("   ")) ++letters;
    }
    return letters;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main() {
    const ShippedMorse morse(QStringLiteral("International.dic"));
    const QString notation = morse.toMorse(Text);
    constexpr int Rate = 48000;
    std::printf("%-22s %9s %9s %9s %12s  %s\n", "", "first", "median", "worst", "beyond gap", "text");
    struct Case {
        int wpm;
        bool locked;
        std::optional<double> snrDb;  // white noise over the whole band
    };
    std::vector<Case> cases;
    for (const int wpm : {15, 20, 30}) {
        for (const bool locked : {false, true}) cases.push_back({wpm, locked, {}});
    }
    for (const double snr : {10.0, 0.0, -6.0}) cases.push_back({20, false, snr});
    for (const auto& [wpm, locked, snrDb] : cases) {
        {
            sound::ToneSettings settings;
            settings.wpm = wpm;
            settings.pitch = 700;
            settings.sampleRate = Rate;
            std::vector<float> samples = recording_test::generatedSound(notation, settings, Lead);
            if (snrDb) recording_test::addNoise(samples, Rate, settings.volume, *snrDb, Rate / 2.0, 1);
            recording::DecoderLocks locks;
            if (locked) locks.wpm = wpm;
            recording::RecordingDecoder decoder(Rate, engine::morse::Layout::Spaced, locks);
            if (!std::getenv("AS_FILE")) decoder.readLive();
            std::vector<std::pair<qsizetype, double>> shown;  // letters complete, seconds fed
            QString read;
            double toneAt = -1, speedAt = -1;
            std::mt19937 random(1);
            std::uniform_int_distribution<std::size_t> size(1, Rate / 20);
            for (std::size_t at = 0; at < samples.size();) {
                const std::size_t n = std::min(size(random), samples.size() - at);
                decoder.feed(std::span(samples).subspan(at, n));
                at += n;
                read += decoder.takeMorse();
                if (std::getenv("DEBUG") && toneAt < 0 && decoder.toneHz() > 0) toneAt = double(at) / Rate;
                if (std::getenv("DEBUG") && speedAt < 0 && decoder.speedWpm() > 0 && !locked) speedAt = double(at) / Rate;
                shown.emplace_back(completeLetters(read), double(at) / Rate);
            }
            read += decoder.finish().morse;
            const std::vector<LetterEnd> ends = letterEnds(notation, wpm);
            std::vector<double> latencies;
            double beyond = -1e9;
            for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
                const auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.first > qsizetype(k); });
                const double when = it == shown.end() ? double(samples.size()) / Rate : it->second;
                latencies.push_back(when - ends[k].at);
                beyond = std::max(beyond, latencies.back() - ends[k].gap);
            }
            const QString whole = recording::decodeSamples(samples, Rate, engine::morse::Layout::Spaced, locks).morse;
            char name[64];
            if (snrDb) std::snprintf(name, sizeof name, "%d WPM free, %+.0f dB", wpm, *snrDb);
            else std::snprintf(name, sizeof name, "%d WPM %s", wpm, locked ? "locked" : "free");
            std::printf("%-22s %8.0fms %8.0fms %8.0fms %10.0fms  %s\n", name, 1000 * latencies.front(),
                        1000 * median(latencies), 1000 * *std::max_element(latencies.begin(), latencies.end()),
                        1000 * beyond, read == whole ? "as the file" : qPrintable("differs: " + morse.toText(read).simplified()));
            if (std::getenv("DEBUG")) std::printf("   tone at %.3f s, speed at %.3f s, first letter ends %.3f\n", toneAt, speedAt, letterEnds(notation, wpm).front().at);
            std::fflush(stdout);
        }
    }
    return 0;
}
