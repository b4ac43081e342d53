#pragma once

#include "engine/ConversionChain.h"
#include "engine/TextEdit.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class ConversionPass;

// The live conversion of an editor pane: a ConversionPass (upper-casing, the dictionary, the
// prosigns) kept up to date edit by edit. It holds the input and the output of the pass, and
// for an edit of the input it works out the edit of the output, which is always exactly what
// converting the whole new input would give.
//
// It keeps checkpoints: every few thousand characters of input, the position in the output
// and the state of the pass's scans there (see ConversionChain). After an edit it converts
// from the last checkpoint before the edit and stops at the first checkpoint after it where the
// scans are back in the state they were in: from there on the output cannot differ. A keystroke
// costs a few thousand characters of conversion, whatever the length of the text; where a
// dictionary lets an edit shift its matches far away, the conversion simply goes on further,
// up to the end of the text.
//
//     IncrementalConversion live(ConversionPass(dictionary, &prosigns, mode));
//     passive.setPlainText(live.output()) after live.reset(active text);
//     on contentsChange(position, removed, added) of the active pane:
//         TextEdit out = live.apply({position, removed, <the added characters>});
//         replace out.removed characters at out.position of the passive pane by out.inserted
class IncrementalConversion {
public:
    explicit IncrementalConversion(const ConversionPass& pass);
    // The same for the upper-casing followed by any chain of plans.
    explicit IncrementalConversion(std::shared_ptr<ConversionChain> chain);
    ~IncrementalConversion();
    IncrementalConversion(IncrementalConversion&&) noexcept;
    IncrementalConversion& operator=(IncrementalConversion&&) noexcept;

    // Takes `text` as the whole new input; returns the edit of the output (from the last one).
    TextEdit reset(const QString& text);

    // Applies `edit` to the input and returns the edit that brings the output up to date (the
    // smallest one: what lies between the unchanged start and end of the output). An output
    // that would be too long (see ConversionPlan::longestResult) or a conversion that finds no
    // memory throws RaisedError 14 "Out of string space", and then the input and the output
    // stay as they were. An edit that does not lie inside the input throws std::out_of_range.
    TextEdit apply(const TextEdit& edit);

    const QString& input() const { return input_; }
    const QString& output() const { return output_; }

    // How many characters of input the last reset or apply converted (for the benchmarks).
    qsizetype lastConverted() const { return lastConverted_; }

    // Input characters between two checkpoints.
    static constexpr qsizetype kCheckpointSpacing = 4096;

private:
    struct Checkpoint {
        qsizetype input = 0;
        qsizetype output = 0;
        std::vector<uint32_t> waiting;  // pairs of a scan and the position where it waits
    };
    struct Rerun;

    std::vector<uint32_t> pack(const ConversionChain::State& state) const;
    ConversionChain::State unpack(const std::vector<uint32_t>& waiting) const;
    Rerun convertFrom(std::size_t restart, qsizetype editEnd, qsizetype shift) const;

    TextEdit convertWhole(QString input);

    std::shared_ptr<ConversionChain> chain_;
    std::shared_ptr<const ConversionPass> wholePass_;  // set when the pass has steps around its plans
    QString input_;
    QString output_;
    std::vector<Checkpoint> checkpoints_;  // by input position; the first is at 0
    qsizetype lastConverted_ = 0;
};
