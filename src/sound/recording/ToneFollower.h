#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace recording {

// A change of a followed tone: on or off from a sample on (fractional: placed between the
// envelope's readings).
struct ToneEdge {
    double sample;
    bool on;
    // On an off edge: the envelope's mean over the mark against the noise floor (amplitudes;
    // infinite over digital silence). Noise crossing the thresholds gives about 3, a tone that
    // stands clear of the noise much more.
    double strength = 0;
};

// Follows one tone on and off. The samples are mixed down by the tone's frequency, summed a
// millisecond at a time, and those sums over a sliding window of 7 to 40 ms (a sliding
// single-bin DFT), giving the tone's envelope once a millisecond. Its two levels, the noise floor
// and the tone, are first measured over a warm-up (the split of the envelope's histogram in
// decibels that parts them best), and then followed: the floor while the tone is off (in a fade,
// readings far above the floor, most often the tone faded below the thresholds, count little), the tone's
// level while it is on (faster as it falls, leaving out each mark's own fall through the window,
// and at once when it comes back far stronger), and while
// the tone is off its level sinks towards the floor (fast down to 18 dB above it, or to 10 dB
// faster still while it fades, and slowly below),
// so that a deep fade does not lose it. The tone counts as on above 60 % of the way from the floor to the tone's level and as off
// again below 40 % (hysteresis), each change only once it has held for 3 ms; the edges are placed
// where the envelope crossed the threshold, which keeps marks and gaps at their lengths.
class ToneFollower {
public:
    // `firstSample` is the number of the first sample fed, counted from the start of the stream.
    ToneFollower(double sampleRate, double toneHz, std::int64_t firstSample = 0);

    // The envelope readings collected before the levels are measured (at least the number of
    // milliseconds of the warm-up; more when set later).
    void setWarmupMilliseconds(std::int64_t ms);
    // A warm-up of `ms` instead of the usual three seconds, for a reading that cannot wait that
    // long for its first edges (setWarmupMilliseconds() still lengthens it).
    void shortenWarmup(std::int64_t ms);
    // Once the speed is known: a longer window, up to 40 ms, lets less noise through (12 ms is
    // the first window; 7 ms, for the dots of the fastest speeds, the shortest).
    void setWindowSeconds(double seconds);
    // Keeps what the window reads from (a sum a millisecond), up to `seconds` of it, so that
    // the stream can be read again from its start through another window. Only before the
    // first sample.
    void keepForReadingAgain(double seconds);
    // Reads what was kept again, from the start, through a window of `windowSeconds`: the
    // levels are measured anew and the edges found since the start come again. False, and
    // nothing changed, when nothing was kept (or more than was asked for came).
    // With `keepOn`, what was kept stays kept, and what comes is kept on, so that it can be read
    // again once more.
    bool readAgain(double windowSeconds, bool keepOn = false);
    bool canReadAgain() const { return keeping_; }
    // Only before the first sample: the samples pass a band-pass filter `widthHz` wide around the
    // tone first (two resonators in turn), which keeps a strong tone nearby from leaking into
    // the window's reading.
    void setBandWidth(double widthHz);
    void feed(std::span<const float> samples);
    // End of the stream: a warm-up not yet complete is measured on what there is (and again
    // when what was kept is read again).
    void finish();

    // The edges found since the last call, in order. They begin with an on edge and alternate.
    std::vector<ToneEdge> takeEdges();
    bool isOn() const { return on_; }
    // Whether the warm-up is over and the levels measured.
    bool measured() const { return measured_; }
    // The envelope's tenth lowest part over the warm-up: the noise itself, where the floor can
    // also be the tails of marks closer together than the window is long.
    double quietLevel() const { return quiet_; }
    // The sample up to which the tone's state is decided: no edge found later will lie before
    // it (where a change is still being held, where it began).
    double decidedUntil() const;
    double noiseLevel() const { return floor_; }
    double toneLevel() const { return level_; }

private:
    struct Reading {
        double sample;  // where the reading's window is centred
        double amplitude;
    };

    void keep(const std::complex<double>& block);
    void addBlock(const std::complex<double>& block);
    void read(const Reading& reading);
    void measureLevels();
    void follow(const Reading& reading);
    void followLevel(double amplitude);
    void change();

    std::int64_t firstSample_;
    std::int64_t nextSample_;  // the first sample after the last complete block
    std::size_t window_;          // in readings' blocks of samples
    std::size_t shortestWindow_;
    std::size_t step_;
    // Each block of a millisecond is mixed down by one table of the tone's cosine and sine
    // over a block (two dot products the compiler can vectorise) and turned by the phase the
    // block starts at, which advances once a block.
    void mixDown(std::span<const float> samples, std::size_t at);
    void filterBand(std::span<const float> samples);
    // The band-pass filter's sections (b0, b2 = -b0, a1, a2; b1 = 0) and their state.
    struct Section {
        double b0 = 0, a1 = 0, a2 = 0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    std::vector<Section> band_;
    std::vector<float> filtered_;
    std::vector<float> cosines_;
    std::vector<float> sines_;
    std::complex<double> blockPhase_{1, 0};
    std::complex<double> turnByBlock_;
    double blockCosine_ = 0;  // the present block's dot products so far
    double blockSine_ = 0;
    std::vector<std::complex<double>> ring_;  // the last blocks' sums
    bool keeping_ = false;
    std::size_t keptAtMost_ = 0;
    std::vector<std::complex<double>> kept_;  // every block's sum, to be read again
    std::size_t ringAt_ = 0;   // where the next sample goes
    std::size_t leaveAt_;      // the sample that leaves the window then
    std::complex<double> sum_{0, 0};
    std::size_t filled_ = 0;
    std::size_t sinceReading_ = 0;
    std::size_t sinceRenormalised_ = 0;

    std::size_t warmupReadings_;
    double secondsPerSample_;
    double toneHz_;
    double sampleRate_;
    bool measured_ = false;
    bool finished_ = false;
    std::vector<Reading> warmup_;

    double floor_ = 0;
    double quiet_ = 0;
    double level_ = 0;
    bool on_ = false;
    bool changing_ = false;        // a change under way, not yet held long enough
    double changeFrom_ = 0;        // where it crossed
    std::size_t changeHeld_ = 0;   // readings since
    std::deque<double> below_;     // the present mark's last readings below its level, held back
    Reading previous_{0, 0};
    double peak_ = 0;             // the tone's level at its strongest lately
    double lastMarkLevel_ = 0;    // the envelope's mean over the last mark
    double nearFloorShare_ = 1;   // the part of the latest readings while off near the floor
    double markSum_ = 0;           // the envelope summed over the present mark
    std::size_t markReadings_ = 0;
    std::vector<ToneEdge> edges_;
};

}  // namespace recording
