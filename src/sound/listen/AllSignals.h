#pragma once

#include "sound/listen/ToneBand.h"
#include "sound/passband/PassbandAnalyser.h"
#include "sound/recording/RecordingDecoder.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace listen {

// What happened to the lines of an all-signals reading, in the order it happened.
struct SignalNews {
    enum class Kind {
        Started,  // a new line: its first Morse follows
        Read,     // Morse read on the line (spaced notation)
        Ended,    // its tone has gone quiet: nothing more comes on it
    };
    Kind kind;
    int line;          // 1, 2, ... in the order the lines started
    double hz;         // the tone's pitch
    double atSeconds;  // the sound read when it happened, from the start
    QString morse;     // Read only
};

// Every keyed tone of the passband read at once, each in a line of its own. The passband
// analyser finds the keyed tones (up to MostSignals at once); each new one gets a line with a
// decoder of its own, reading the tone's band alone (ToneBand), from a few seconds before the
// tone was found, so that its first letters are read too. A line shows once it has read Morse.
// A line ends (the rest of its Morse read first) once the analyser no longer finds its tone
// keyed and its decoder has read no mark for QuietSeconds; a tone heard after that starts a
// new line. Samples come in blocks of any size; the decoders read live (readLive()). A pitch
// lock is no use here: the speed locks apply to every line.
// What one line being read hears now: its tone, the speed its decoder follows, and whether the
// tone stands clear of the noise.
struct LineReading {
    double hz = 0;
    double wpm = 0;
    bool squelchOpen = false;
};

class AllSignalsReader {
public:
    static constexpr std::size_t MostSignals = 8;
    static constexpr double QuietSeconds = 4;
    // Tones this close are one tone; each line reads this wide a band around its tone.
    static constexpr double SameToneHz = 50;
    static constexpr double BandHz = 160;

    explicit AllSignalsReader(double sampleRate, const recording::DecoderLocks& locks = {});
    ~AllSignalsReader();
    AllSignalsReader(const AllSignalsReader&) = delete;
    AllSignalsReader& operator=(const AllSignalsReader&) = delete;

    void feed(std::span<const float> samples);
    // Ends every line (what is left of their Morse is read).
    void finish();
    // Ends every line, and reads on with `locks`: the tones heard on start new lines, numbered
    // on from the last, their decoders knowing nothing yet.
    void restart(const recording::DecoderLocks& locks);
    std::vector<SignalNews> takeNews();

    double sampleRate() const { return rate_; }
    double secondsRead() const { return double(samples_) / rate_; }
    // The lines being read now (shown or not yet).
    std::size_t openLines() const { return lines_.size(); }
    // The lines shown now, in the order they began.
    std::vector<LineReading> shownLines() const;
    const passband::PassbandAnalyser& analyser() const { return analyser_; }

private:
    struct Line {
        int number = 0;  // 0 until it shows
        double hz;
        double lastFound;  // seconds: the tone last found keyed, the decoder's last mark read
        double lastMark;
        ToneBand band;
        std::unique_ptr<recording::RecordingDecoder> decoder;
        std::vector<float> banded;
    };

    void feedPiece(std::span<const float> samples);
    void keep(std::span<const float> samples);
    void followTones();
    void startLine(double hz);
    void read(Line& line, std::span<const float> samples);
    void takeMorse(Line& line, const QString& morse);
    void endLine(Line& line);

    double rate_;
    recording::DecoderLocks locks_;
    std::int64_t samples_ = 0;
    passband::PassbandAnalyser analyser_;
    std::deque<float> recent_;  // the last seconds, for a line that starts
    std::vector<std::unique_ptr<Line>> lines_;
    int shownLines_ = 0;
    std::vector<SignalNews> news_;
};

}  // namespace listen
