#pragma once

#include "engine/ConversionChain.h"
#include "engine/TextEdit.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ConversionPass;
class Stage;

// The live conversion of an editor pane: a ConversionPass (upper-casing, the written forms of
// Morse, the dictionary, the pane's read-back, the prosigns) kept up to date edit by edit. It
// holds the input and the output of the pass, and for an edit of the input it works out the
// edit of the output, which is always exactly what converting the whole new input would give.
//
// The pass runs as steps one after another, each with its own output (see IncrementalStages.h):
// reading Morse, the written forms are read line by line; the plans run with checkpoints; the
// read-back, where set, is read between the dictionary's plan and the prosigns' piece by piece;
// writing Morse, its written form is made line by line. Each step turns the edit of its input
// into the edit of its output, converting again only what the edit can change.
//
// The plans keep checkpoints: every few thousand characters of input, the position in the output
// and the state of the pass's scans there (see ConversionChain). After an edit they convert
// from the last checkpoint before the edit and stop at the first checkpoint after it where the
// scans are back in the state they were in: from there on the output cannot differ. Where a
// dictionary lets an edit shift its matches far away, the conversion simply goes on further,
// up to the end of the text. The line steps convert again the lines the edit touches; writing
// Morse in the spaced layout, a long line is kept in pieces cut at spaces, so an edit of a long
// line converts only the pieces around it. Reading Morse, and writing it in the compact layout,
// the form of a line depends on all of it: an edit converts its whole line again.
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
    // On an error (as for apply()) the input and the output stay as they were.
    TextEdit reset(const QString& text);

    // Applies `edit` to the input and returns the edit that brings the output up to date (the
    // smallest one: what lies between the unchanged start and end of the output). An output
    // that the pass would find too long (see ConversionPlan::longestResult) or a conversion that
    // finds no memory throws RaisedError 14 "Out of string space", and then the input and the
    // output stay as they were. An edit that does not lie inside the input throws
    // std::out_of_range.
    TextEdit apply(const TextEdit& edit);

    const QString& input() const { return input_; }
    const QString& output() const;

    // How many characters of its input the step that converted most converted in the last
    // reset or apply (for the benchmarks and the tests).
    qsizetype lastConverted() const { return lastConverted_; }
    // Whether edits are followed step by step; false only where the pass's read-back does not
    // keep the length of what it reads, and each edit runs the whole pass.
    bool followsEdits() const { return !wholePass_; }

    // Input characters between two checkpoints.
    static constexpr qsizetype kCheckpointSpacing = 4096;

private:
    using Stages = std::vector<std::unique_ptr<Stage>>;

    TextEdit convertWhole(QString input);
    void followInputs();

    std::function<Stages()> makeStages_;
    Stages stages_;
    std::shared_ptr<const ConversionPass> wholePass_;  // set when the steps cannot follow edits
    QString input_;
    QString wholeOutput_;  // the output with wholePass_
    qsizetype lastConverted_ = 0;
};

}  // namespace engine
