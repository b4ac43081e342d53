#include "SoundTestSupport.h"

#include "engine/DictionaryEngine.h"
#include "sound/ToneGenerator.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

namespace sound_testing {

QString morseOf(const QString& text) {
    engine::DictionaryEngine engine;
    engine.clear();
    const QDir bin(testing_support::binDir());
    if (engine.load(bin.filePath("International.dic"))) {
        ADD_FAILURE() << "International.dic cannot be read in " << bin.path().toStdString();
        return {};
    }
    const QString morse = engine.convert(text.toUpper(), engine::PairDirection::LeftToRight);
    engine.clear();
    if (engine.load(bin.filePath("pros.dic"))) {
        ADD_FAILURE() << "pros.dic cannot be read";
        return {};
    }
    return engine.convert(morse, engine::PairDirection::LeftToRight);
}

std::vector<Mark> marksIn(const std::vector<float>& samples) {
    std::vector<Mark> runs;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The inner loop stops on a zero or at the end, so the outer step skips nothing that
        // sounds.
        if (samples[i] == 0.0f) continue;
        const std::size_t begin = i;
        while (i < samples.size() && samples[i] != 0.0f) ++i;
        runs.push_back({std::int64_t(begin), std::int64_t(i)});
    }
    return runs;
}

std::vector<float> render(const QString& morse, const sound::ToneSettings& settings) {
    sound::MorseSound sound(morse, settings);
    std::vector<float> samples(std::size_t(sound.totalSamples()));
    const qsizetype got = sound.read(samples.data(), qsizetype(samples.size()));
    // A short read shortens the result instead of leaving zeros that would pass for silence.
    samples.resize(std::size_t(got));
    return samples;
}

std::vector<sound::MorseSymbol> symbolsOf(const QString& morse) {
    std::vector<sound::MorseSymbol> symbols;
    sound::MorseReader reader(sound::MorseFormDetector::detect(morse));
    const sound::MorseReader::Emit add = [&](const sound::MorseSymbol& s) { symbols.push_back(s); };
    reader.read(morse, add);
    reader.finish(add);
    return symbols;
}

}  // namespace sound_testing
