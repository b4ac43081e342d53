#include "practice/LatinMorse.h"

#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/EngineErrors.h"
#include "engine/MorseForms.h"
#include "practice/KochCourse.h"

#include <QDir>

namespace practice {

std::optional<QString> latinMorse(const QString& programFolder, const QString& text) {
    engine::DictionaryEngine dictionary;
    if (dictionary.load(QDir(programFolder).filePath(dictionaryFileFor(Alphabet::Latin)))) return std::nullopt;
    try {
        const engine::ConversionPass pass(dictionary, nullptr, engine::PairDirection::LeftToRight, engine::morse::Layout::Spaced);
        if (pass.firstUnknown(text)) return std::nullopt;
        return engine::morse::plainSpaces(pass.run(text));
    } catch (const RaisedError&) {
        return std::nullopt;
    }
}

}  // namespace practice
