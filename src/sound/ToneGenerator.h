#pragma once

#include "sound/MorseNotation.h"
#include "sound/MorseTiming.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace sound {

// Mono samples in [-1, 1], block by block.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    virtual int sampleRate() const = 0;
    // Writes up to `frames` samples and returns how many; fewer only when the source has come
    // to its end, and 0 from then on.
    virtual qsizetype read(float* out, qsizetype frames) = 0;
};

// Makes the samples of Morse symbols: a sine tone during the marks, silence in the gaps. Every
// mark starts at the same phase and rises and falls on a raised cosine, so the tone never
// starts or stops with a step; the rise begins at the mark's first sample and the fall at the
// sample of its end, and the fall goes on into the gap after it (see MorseTiming). The
// waveform of a mark is made once (one table of the tone and one of the rise) and copied, not
// computed sample by sample.
class ToneGenerator {
public:
    explicit ToneGenerator(const ToneSettings& settings);

    const ToneSettings& settings() const { return settings_; }
    const MorseTiming& timing() const { return timing_; }

    void append(const MorseSymbol& symbol) { queue_.push_back(symbol); }
    qsizetype queuedSymbols() const { return qsizetype(queue_.size()); }
    // Whether a symbol is still being made or waits in the queue.
    bool hasPending() const { return cursor_ < currentEnd_ || !queue_.empty(); }

    // Renders the queued symbols into `out`; returns fewer than `frames` when they run out.
    qsizetype render(float* out, qsizetype frames);
    // The same in 16 bits.
    qsizetype render(std::int16_t* out, qsizetype frames);

    std::int64_t renderedSamples() const { return cursor_; }

    // Called for each symbol as its first sample is made, with that sample's index.
    using SymbolStarted = std::function<void(const MorseSymbol& symbol, std::int64_t firstSample)>;
    void setSymbolStarted(SymbolStarted callback) { symbolStarted_ = std::move(callback); }

private:
    bool startNextSymbol();
    void renderMark(float* out, std::int64_t offset, qsizetype count) const;

    ToneSettings settings_;
    MorseTiming timing_;
    std::vector<float> tone_;  // volume · sin over the longest mark with its fall
    std::vector<float> ramp_;  // the rise, from 0 to 1

    std::deque<MorseSymbol> queue_;
    std::int64_t ticks_ = 0;  // where the current symbol ends, in ticks
    std::int64_t cursor_ = 0;
    std::int64_t currentStart_ = 0, currentEnd_ = 0;
    bool currentIsMark_ = false;
    SymbolStarted symbolStarted_;
};

// The sound of a whole Morse text held in memory, made as it is read: the text is read a piece
// at a time, so memory does not grow with its length.
class MorseSound final : public SampleSource {
public:
    // Sounds the characters `from` .. `to` (exclusive; -1 the end) of `morse`; the positions of
    // the symbols are indices into `morse`. Without a form, the form is that of those characters.
    MorseSound(QString morse, const ToneSettings& settings, qsizetype from = 0, qsizetype to = -1,
               std::optional<MorseForm> form = std::nullopt);

    int sampleRate() const override { return generator_.settings().sampleRate; }
    qsizetype read(float* out, qsizetype frames) override;
    qsizetype read(std::int16_t* out, qsizetype frames);

    MorseForm form() const { return form_; }
    // How many samples the whole sound has (counted once, without making them).
    std::int64_t totalSamples();
    std::int64_t samplesRead() const { return generator_.renderedSamples(); }
    bool atEnd() const { return next_ >= to_ && finished_ && !generator_.hasPending(); }

    void setSymbolStarted(ToneGenerator::SymbolStarted callback) { generator_.setSymbolStarted(std::move(callback)); }

private:
    template <typename Sample>
    qsizetype readSamples(Sample* out, qsizetype frames);
    bool feed();

    QString morse_;
    qsizetype from_, next_, to_;
    MorseForm form_;
    MorseReader reader_;
    ToneGenerator generator_;
    bool finished_ = false;
    std::optional<std::int64_t> total_;
};

}  // namespace sound
