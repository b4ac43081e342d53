#pragma once

#include "engine/ConversionPlan.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class CharBuffer;
class ChainAutomaton;
class ScanRunner;

// The scans of one or more plans in a row, run as one conversion: the output of each plan is the
// input of the next, and the result is that of converting with each plan in turn.
//
// Between two pieces of its input the chain is fully described by where each scan waits (see
// ConversionPlan::Scan): its State. So it converts a text whole or piece by piece from any state
// it was in before, which is what the incremental conversion keeps at its checkpoints.
//
// Where the dictionaries allow it, the scans run as one automaton: its states are the states
// of the chain met so far, its moves are worked out by running the scans once on one character
// and then kept, so a text passes all the plans in one table lookup per character. It stops
// growing at a fixed size; what it cannot do (a new state past that size, a state deep inside a
// long search side) is done by the scans themselves, with the same result.
//
// A chain may be used by several threads; the automaton serves one of them at a time and the
// others run the scans.
class ConversionChain {
public:
    using State = std::vector<uint32_t>;

    enum class Automaton {
        Automatic,  // the automaton when the chain has at most kMaxAutomatonScans scans
        Never,      // always the scans (and threads where asked)
    };
    static constexpr std::size_t kMaxAutomatonScans = 64;

    explicit ConversionChain(std::vector<std::shared_ptr<const ConversionPlan>> plans,
                             Automaton automaton = Automaton::Automatic);
    ~ConversionChain();
    ConversionChain(const ConversionChain&) = delete;
    ConversionChain& operator=(const ConversionChain&) = delete;

    // A chain of these plans, shared with the last few callers that asked for the same plans, so
    // that its automaton keeps what it has learnt (while someone else still holds the plans).
    static std::shared_ptr<ConversionChain> of(std::vector<std::shared_ptr<const ConversionPlan>> plans);

    // The state before any input: no scan waits.
    State start() const;
    std::size_t scanCount() const { return scans_.size(); }
    // Whether the scans run as one automaton (see above).
    bool runsAsAutomaton() const { return automaton_ != nullptr; }
    // How many states the automaton has learnt so far (0 without one), for the benchmarks.
    std::size_t automatonStates() const;

    // An input may also come as tokens: numbers below kTokenCount that each stand for a short
    // text, which TokenText appends to its QString. A token is converted as its text is, but
    // the automaton keeps its move whole, so a token costs one lookup.
    static constexpr std::size_t kTokenCount = std::size_t(1) << 13;
    using TokenText = std::function<void(uint16_t token, QString& text)>;

    // Converts an input piece by piece from a state. No text on its way through the scans may
    // grow past `limit` characters (else std::length_error, after which the cursor is spent).
    class Cursor {
    public:
        Cursor(const ConversionChain& chain, State state, qsizetype limit);
        ~Cursor();
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        // Converts `piece`, the next part of the input: appends to `out` what it decides.
        void feed(QStringView piece, CharBuffer& out);
        // The same for the next `count` tokens of the input.
        void feedTokens(const uint16_t* tokens, qsizetype count, const TokenText& textOf, CharBuffer& out);
        // Ends the input: appends what the waiting characters give; the state becomes start().
        void finish(CharBuffer& out);
        // Where the scans wait now.
        State state() const;

    private:
        const ConversionChain& chain_;
        qsizetype limit_;
        State state_;  // when the scans do not hold it themselves
        std::unique_ptr<ScanRunner> scans_;
        bool scansHoldState_ = false;
    };

    // The whole conversion of `text`; past `limit` characters, std::length_error.
    QString convert(QStringView text, qsizetype limit) const;

    // The conversion of an input that comes piece by piece (see ConversionStream), handed to
    // `sink` piece by piece; no more than `limit` characters in all (else std::length_error).
    // Without the automaton, scans that cannot match what `holds` allows are left out, and
    // with threads above 1 the scans run in several threads.
    void stream(const ConversionStream::Holds& holds, const ConversionStream::Source& source,
                const ConversionStream::Sink& sink, std::size_t threads, qsizetype limit) const;

private:
    bool usesAutomaton() const;

    std::vector<std::shared_ptr<const ConversionPlan>> plans_;
    std::vector<const ConversionPlan::Scan*> scans_;
    Automaton automatonUse_;
    std::unique_ptr<ChainAutomaton> automaton_;
    mutable std::mutex automatonMutex_;
};

}  // namespace engine
