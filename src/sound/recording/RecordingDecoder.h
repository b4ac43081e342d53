#pragma once

#include "keyer/KeyTime.h"
#include "keyer/TimingClassifier.h"
#include "sound/recording/ToneFollower.h"
#include "sound/recording/ToneSearch.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace recording {

// What reading a recording gave.
struct RecordingResult {
    enum class Outcome {
        Decoded,   // Morse was read
        TooShort,  // less sound than one look at the spectrum takes (about 0.1 s)
        Silent,    // no sound at all
        NoTone,    // sound, but no tone between 300 and 1500 Hz stands out of it
        NotKeyed,  // a tone, but not keyed on and off
        Unreadable,  // a keyed tone, but it never stands clear of the noise: no readable Morse
    };
    // A stretch of the recording, in seconds from its start.
    struct Stretch {
        double from, to;
    };

    Outcome outcome = Outcome::TooShort;
    QString morse;           // the notation; empty unless Decoded
    double toneHz = 0;       // the tone followed; 0 when none was found
    double firstWpm = 0;     // the speed the first marks were read at, and the followed speed at the end
    double lastWpm = 0;
    std::int64_t marks = 0;  // marks read
    // Where the tone did not stand clear of the noise: no Morse was read there (a word gap
    // stands for it). Also when decoded.
    std::vector<Stretch> unreadable;

    bool decoded() const { return outcome == Outcome::Decoded; }
    // What went wrong, in English for the command line (the window has its own texts for the
    // outcomes); empty when decoded.
    QString reason() const;
};

// Speeds in words per minute, the slowest first.
struct SpeedRange {
    double slowest, fastest;
};

// What the user knows of a recording and tells the reading: the speed (words per minute), then
// held instead of followed, and the pitch of the tone (Hz), then read instead of searched for;
// or the speeds it lies within, followed only within them (with a speed told, the range is not
// used).
struct DecoderLocks {
    std::optional<double> wpm;
    std::optional<double> toneHz;
    std::optional<SpeedRange> wpmRange = std::nullopt;
};

// Reads Morse from the samples of a recording (mono, as floats, in blocks of any size): finds the
// strongest tone between 300 and 1500 Hz (or takes the pitch it is told), follows it on and off,
// and classifies its marks and gaps as the manual key does, with speed following on and the
// spacing followed too (Farnsworth spacing is read as such). The first lengths are measured from
// the first 40 strong marks and their gaps (the short marks are dots, the long ones dashes; the
// gaps in groups); then the tone is followed again from the start through a window that suits
// that speed, which lets less noise through, and the first lengths are measured anew. A mark
// shorter than a third of a dot (a crackle) is dropped, a gap shorter than a third of a dot
// within a mark (a fade) is closed. The next ten marks are held back and measured as the first
// were before they are read, and a step of the speed that following cannot keep up with (a
// second station at twice or half the speed) starts the classifier again from what they say, at
// the mark the step starts at. Where the tone does not stand clear of
// the noise (the marks around a mark are not much stronger than noise crossing the thresholds),
// nothing is read, the stretch is told, and the reading goes on after it from the lengths it had
// before. Told the speed, it holds it and reads from the first mark on.
//
// Memory stays small however long the recording is: up to 30 s of samples while the tone is
// being looked for, a sum a millisecond until the first speed is known (at most a minute), and
// the notation.
class RecordingDecoder {
public:
    explicit RecordingDecoder(double sampleRate, engine::morse::Layout layout = engine::morse::Layout::Spaced,
                              const DecoderLocks& locks = {});
    ~RecordingDecoder();
    RecordingDecoder(const RecordingDecoder&) = delete;
    RecordingDecoder& operator=(const RecordingDecoder&) = delete;

    // Before the first samples: the tone is looked for only within `widthHz` around `centreHz`
    // (a tone the user points at, roughly: the strongest one of that part of the passband is
    // read), and is followed through a band-pass filter that wide around it, which keeps a
    // strong station nearby out. The search is no use once the pitch is told.
    void setFilter(double centreHz, double widthHz);

    // Before the first samples: the reading is live (samples from a sound device as they are
    // heard), and each letter is handed out as soon as the silence after it is long enough to
    // end it, not when the next mark comes. The first lengths are measured from the first
    // letter with more than one mark (the gaps inside it give the dot), and the classifier
    // follows the speed from there, the letter and word gaps measured again after forty marks
    // (and the speed too, when those marks say one far from the followed speed: the first
    // letter was misread);
    // the tone is followed from the first second in which it is found (told the pitch, in which
    // a keyed tone stands out near it), through a window that suits the speed once it is known.
    // A mark is judged clear of the noise by the marks before it alone, or by its own strength.
    // Marks stay unheld while they fit the followed lengths; one that does not (perhaps another
    // station's first) waits, with those after it, until ten marks can be measured for a step of
    // the speed, and is read at what they say. Nothing handed out is read again.
    void readLive();

    void feed(std::span<const float> samples);
    // While reading: the tone followed (0 until one is found), the speed the marks are read at
    // (0 until it is known), and the squelch: open while the marks stand clear of the noise
    // (the marks around one at least squelchDecibels() above the noise floor) and are read,
    // closed where they do not and nothing is read.
    double sampleRate() const { return rate_; }
    double toneHz() const { return toneHz_; }
    double speedWpm() const;
    bool squelchOpen() const { return squelchOpen_; }
    static double squelchDecibels();
    // The notation read so far since the last call (the end of a recording may still change
    // what its last letter is, so only what is certain is handed out).
    QString takeMorse();
    // The end of the recording, called once: the result, with all of the notation not yet taken.
    RecordingResult finish();

private:
    struct Mark {
        double from;  // in samples
        double to;
        double strength;  // as the follower measured it
        bool gapKnown = true;  // false when marks before it were not read
    };
    // Lengths in samples.
    struct Rhythm {
        double dot, gapDot, letterGap, wordGap;
    };
    struct Recent {
        double mark;
        double gapBefore;  // 0 before the first mark
    };

    void feedPiece(std::span<const float> samples);
    void lockOnto(double toneHz);
    void takeEdges();
    void addMark(const Mark& mark);
    void judgeMarks(bool toTheEnd);
    void endUnclearStretch();
    bool mostlyUnclear() const;
    void readAgain(const Rhythm& rhythm);
    void chooseFirstWindow();
    void startClassifying();
    Rhythm measureQueued();
    static Rhythm measureStrong(const std::deque<Mark>& marks);
    // `dashesApart`: how many times the short marks the long ones must be to be dashes.
    static Rhythm measureRhythm(const std::vector<double>& marks, const std::vector<double>& gaps, double dashesApart);
    void startFrom(const Rhythm& rhythm);
    Rhythm withinRange(Rhythm rhythm) const;
    // A step of the speed: the mark of the recent ones it starts at, and the lengths after it.
    struct Step {
        std::size_t at;
        Rhythm rhythm;
    };
    static double distance(const Recent& r, const Rhythm& rhythm);
    static double misfit(const std::vector<Recent>& recent, const Rhythm& rhythm);
    Rhythm followedRhythm() const;
    std::optional<Step> stepIn(const std::vector<Recent>& recent) const;
    std::vector<Recent> upcoming(std::vector<std::size_t>* indices) const;
    void lookForStep();
    bool holdAfterPause();
    static void dropCrackles(std::deque<Mark>& marks, double shortestMark, double shortestGap);
    void classifyQueued(bool toTheEnd);
    void settle();
    bool firstLetterHeard();
    void classifyHeard();
    bool holdUnlikeMark();
    void measureFirstMarksOnce();
    keyer::KeyTime timeOf(double sample) const;

    double rate_;
    engine::morse::Layout layout_;
    DecoderLocks locks_;
    std::int64_t samples_ = 0;
    double energy_ = 0;

    ToneSearch search_;
    std::vector<float> searched_;       // the samples the search has seen and the follower not yet
    std::int64_t searchedFrom_ = 0;     // the number of the first of them
    std::unique_ptr<ToneFollower> follower_;
    bool readAgain_ = false;            // read again once, or not at all
    bool firstWindowChosen_ = false;
    std::optional<Rhythm> readAgainWith_;
    double toneHz_ = 0;
    double filterWidth_ = 0;            // 0: no filter before the follower

    std::optional<double> markFrom_;    // an on edge waiting for its off edge
    std::deque<Mark> queued_;           // marks not yet given to the classifier
    std::unique_ptr<keyer::TimingClassifier> classifier_;
    double firstWpm_ = 0;
    std::int64_t marks_ = 0;
    double lastMarkEnd_ = 0;
    std::deque<Mark> around_;           // the marks being judged, and a few judged before them
    std::size_t judged_ = 0;            // how many of them are judged
    std::int64_t clearMarks_ = 0;
    std::int64_t unclearMarks_ = 0;
    std::optional<double> unclearFrom_;  // an unclear stretch under way, in samples
    bool squelchOpen_ = false;
    double unclearTo_ = 0;
    std::size_t unclearInStretch_ = 0;
    std::optional<keyer::TimingClassifier::Rhythm> rhythmBeforeUnclear_;
    std::vector<RecordingResult::Stretch> unreadable_;
    std::optional<double> stepFrom_;    // where a step of the speed seen ahead starts, in samples
    Rhythm stepRhythm_{};
    bool holding_ = false;              // marks after a pause wait to be measured
    bool live_ = false;
    std::size_t marksBefore_;           // the marks before and after a mark that judge it
    std::size_t marksAfter_;
    double decided_ = 0;                // live: the sample up to which the tone's state is known
    double judgedUntil_ = -1;           // live: marks up to here were measured for a step
    std::deque<Mark> firstRead_;        // live: the first marks heard clear of the noise, to measure on
    bool spacingMeasured_ = false;
    QString morse_;
};

// The whole of a recording in one call.
RecordingResult decodeSamples(std::span<const float> samples, double sampleRate,
                              engine::morse::Layout layout = engine::morse::Layout::Spaced, const DecoderLocks& locks = {});

}  // namespace recording
