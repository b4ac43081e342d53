#include "practice/PracticeSound.h"

#include "sound/MorseNotation.h"

namespace practice {

QList<double> characterEndsMs(const QString& spacedMorse, const sound::ToneSettings& tone) {
    const sound::ToneSettings settings = tone.clamped();
    sound::MorseLength length(settings);
    // A mark is heard to its half-amplitude point, half a fall after its boundary; the length
    // counts the whole fall.
    const double halfFall = double(sound::MorseTiming(settings).riseSamples()) / 2;
    sound::MorseReader reader(sound::MorseForm::Spaced);
    QList<double> ends;
    bool inCharacter = false;
    const sound::MorseReader::Emit add = [&](const sound::MorseSymbol& symbol) {
        length.add(symbol);
        if (symbol.kind == sound::MorseSymbol::Kind::Spacing) {
            inCharacter = false;
            return;
        }
        if (!symbol.isMark()) return;
        const double ms = (double(length.samples()) - halfFall) * 1000 / settings.sampleRate;
        if (inCharacter) ends.last() = ms;
        else ends.append(ms);
        inCharacter = true;
    };
    reader.read(spacedMorse, add);
    reader.finish(add);
    return ends;
}

}  // namespace practice
