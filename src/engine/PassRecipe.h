#pragma once

#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/MorseForms.h"
#include "platform/ErrorInfo.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace engine {

// The prosign dictionary in the program's folder.
QString prosignFile(const QString& programFolder);

// What the program's pass is made of: a dictionary, the prosigns after it (or none), the side
// of the pairs it reads, and the written form of the Morse it writes.
struct PassRecipe {
    QString dictionary;
    QString prosigns;  // empty: no prosign pass
    PairDirection mode = PairDirection::LeftToRight;
    morse::Layout layout = morse::Layout::Spaced;
};

// What loading a recipe's dictionaries met, as the engine reports it.
struct PassLoad {
    std::optional<ErrorInfo> dictionary;
    std::optional<ErrorInfo> prosigns;
    bool complete() const { return !dictionary && !prosigns; }
};

// The dictionaries of a pass, read afresh at each load (so that a file changed on disk takes
// effect), and the pass made of them. A dictionary that cannot be loaded leaves its tables
// empty: it then converts nothing.
class PassMaker {
public:
    PassLoad load(const PassRecipe& recipe);
    // The pass of the dictionaries last loaded; without prosigns when the recipe names none.
    // Throws RaisedError when the dictionary's plans do not fit in memory.
    ConversionPass pass(const PassRecipe& recipe) const;

    DictionaryEngine& dictionary() { return dictionary_; }
    const DictionaryEngine& dictionary() const { return dictionary_; }
    DictionaryEngine& prosigns() { return prosigns_; }
    // The tables dropped until the next load.
    void clear();

private:
    DictionaryEngine dictionary_;
    DictionaryEngine prosigns_;
};

}  // namespace engine
