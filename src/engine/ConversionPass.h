#pragma once

#include "engine/ConversionChain.h"
#include "engine/ConversionPlan.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>

class DictionaryEngine;

// The program's one conversion pass, used alike by the main window, tappograph-convert and the
// tests: the text is upper-cased, converted with the dictionary in one direction, and then, when
// a prosign dictionary is given, converted with it from left sides to right sides.
class ConversionPass {
public:
    // Takes the plans of the engines' tables as they are now (later changes of the engines do
    // not reach the pass). `mode` is DictionaryEngine::ModeLeftToRight or ModeRightToLeft;
    // any other throws RaisedError 10003 "Invalid translation mode".
    ConversionPass(const DictionaryEngine& dictionary, const DictionaryEngine* prosigns, int16_t mode);

    // The converted text. A result longer than ConversionPlan::longestResult of the text's
    // length, or one that finds no memory, throws RaisedError 14 "Out of string space".
    QString run(const QString& text) const;

    // The same for the bytes of a text file (decoded by the program's code-page rule), handed to
    // `sink` piece by piece so that neither the text nor the result need exist whole. The pass
    // runs as one automaton on one processor where its dictionaries allow (see ConversionChain);
    // otherwise its scans may keep up to `threads` processors busy. Throws like run(); pieces
    // handed to the sink before the failure stay handed.
    using Sink = std::function<void(QStringView)>;
    void stream(const QByteArray& bytes, const Sink& sink, std::size_t threads = 1) const;

    // The pass's plans in a row, after the upper-casing (for the incremental conversion).
    const std::shared_ptr<ConversionChain>& chain() const { return chain_; }

private:
    std::shared_ptr<const ConversionPlan> dictionary_;
    std::shared_ptr<const ConversionPlan> prosigns_;
    std::shared_ptr<ConversionChain> chain_;
};
