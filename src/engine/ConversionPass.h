#pragma once

#include "engine/ConversionChain.h"
#include "engine/ConversionPlan.h"
#include "engine/MorseForms.h"
#include "engine/PairDirection.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace text {
class PieceDecoder;
}

namespace engine {

class DictionaryEngine;

// The program's one conversion pass, used alike by the main window, tappograph-convert and the
// tests: the text is upper-cased, converted with the dictionary in one direction, and then, when
// a prosign dictionary is given, converted with it from left sides to right sides.
//
// When the dictionary's right sides are Morse in the program's notation (morse::Alphabet), the
// pass also takes Morse as people write it (see MorseForms.h). Reading Morse (right sides to
// left sides), morse::Reading turns the upper-cased text into the spaced form first; writing
// Morse, morse::Writing finishes the result of the prosign pass. Every step is line by line.
// With any other dictionary the result is that of the pairs alone.
class ConversionPass {
public:
    // Takes the plans of the engines' tables as they are now (later changes of the engines do
    // not reach the pass). `mode` is PairDirection::LeftToRight or RightToLeft; any
    // other value throws RaisedError 10003 "Invalid translation mode". `written` is the form of
    // the Morse that the pass writes.
    ConversionPass(const DictionaryEngine& dictionary, const DictionaryEngine* prosigns, PairDirection mode,
                   morse::Layout written = morse::Layout::Spaced);

    // The converted text. A result longer than ConversionPlan::longestResult of the text's
    // length, or one that finds no memory, throws RaisedError 14 "Out of string space".
    QString run(const QString& text) const;

    // Where the dictionary's result is shown before the prosign pass reads it (a text pane
    // gives a few characters back otherwise than they went in), run() hands the prosign pass
    // what `readBack` makes of that result. It must read the result character by character,
    // each UTF-16 unit on its own into one unit (as a pane does), for an IncrementalConversion
    // to follow edits with it; it is not used without a prosign dictionary.
    using ReadBack = std::function<QString(const QString&)>;
    void setReadBackBetweenPasses(ReadBack readBack) { readBack_ = std::move(readBack); }

    // The same for the bytes of a text file (decoded by the program's code-page rule), handed to
    // `sink` piece by piece so that neither the text nor the result need exist whole. The pass
    // runs as one automaton on one processor where its dictionaries allow (see ConversionChain);
    // otherwise its scans may keep up to `threads` processors busy. Throws like run(); pieces
    // handed to the sink before the failure stay handed.
    using Sink = std::function<void(QStringView)>;
    void stream(const QByteArray& bytes, const Sink& sink, std::size_t threads = 1) const;
    // The same, keeping in `unknown` the first code that no pair reads or character with no
    // code (see firstUnknown()).
    void stream(const QByteArray& bytes, const Sink& sink, std::size_t threads,
                std::optional<morse::Unknown>& unknown) const;
    // The same for the pieces of a decoder (one that reads a file, say), with the first unknown
    // kept in `*unknown` when it is given.
    void stream(text::PieceDecoder& decoder, const Sink& sink, std::size_t threads,
                std::optional<morse::Unknown>* unknown) const;
    // Whether the pass runs as one automaton, the pieces of a file one after another, so that
    // a decoder reading the file costs no more memory than a few pieces; otherwise the pass
    // looks at all the bytes first and the decoder should hold them.
    bool streamsFromFiles() const;

    // Whether the dictionary's Morse is in the program's notation, so that the written forms
    // are read and written.
    bool takesWrittenForms() const { return reading_ || writing_; }

    // Reading Morse, the first code of `text` that no pair reads or character that is not
    // Morse; writing it, the first character with no code. Nothing for other dictionaries.
    std::optional<morse::Unknown> firstUnknown(const QString& text) const;

    // The steps around the dictionary pass, for a conversion that follows edits: reading
    // Morse, `before` turns the upper-cased text into what the dictionary reads; writing it,
    // `after` finishes the result of the prosign pass. Empty when there is no such step.
    morse::LineConversion before() const;
    morse::LineConversion after() const;

    // The pass's plans in a row, after the upper-casing (for the incremental conversion).
    const std::shared_ptr<ConversionChain>& chain() const { return chain_; }

    // Whether the prosign pass reads the dictionary's result through the read-back; then the
    // incremental conversion runs the two plans as chains of their own, with the read-back
    // between them.
    bool readsBackBetweenPasses() const { return readBack_ && prosigns_; }
    const ReadBack& readBack() const { return readBack_; }
    std::shared_ptr<ConversionChain> dictionaryChain() const { return ConversionChain::of({dictionary_}); }
    std::shared_ptr<ConversionChain> prosignChain() const;

    // Whether the conversion of a line by after() is that of its pieces between spaces, joined
    // by the spaces.
    bool afterSplitsAtSpaces() const { return writing_ && writing_->splitsAtSpaces(); }

private:
    // Reading, the dictionary and the prosigns, without the writing step.
    QString passes(const QString& text) const;
    void streamChecked(text::PieceDecoder& decoder, const Sink& sink, std::size_t threads,
                       std::optional<morse::Unknown>* unknown) const;
    void streamReadingCodes(text::PieceDecoder& decoder, const Sink& sink) const;

    std::shared_ptr<const ConversionPlan> dictionary_;
    std::shared_ptr<const ConversionPlan> prosigns_;
    ReadBack readBack_;
    std::shared_ptr<const morse::Reading> reading_;
    std::shared_ptr<const morse::Writing> writing_;
    std::shared_ptr<ConversionChain> chain_;
};

}  // namespace engine
