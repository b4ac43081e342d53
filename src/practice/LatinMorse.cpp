#include "practice/LatinMorse.h"

#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/EngineErrors.h"
#include "engine/MorseForms.h"
#include "practice/KochCourse.h"

#include <QDir>

namespace practice {

std::optional<QString> latinMorse(const QString& programFolder, const QString& text) {
    DictionaryEngine dictionary;
    if (dictionary.load(QDir(programFolder).filePath(dictionaryFileFor(Alphabet::Latin)))) return std::nullopt;
    try {
        const ConversionPass pass(dictionary, nullptr, DictionaryEngine::ModeLeftToRight, morse::Layout::Spaced);
        if (pass.firstUnknown(text)) return std::nullopt;
        return morse::plainSpaces(pass.run(text));
    } catch (const RaisedError&) {
        return std::nullopt;
    }
}

}  // namespace practice
