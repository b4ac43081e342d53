#pragma once

#include "sound/MorseNotation.h"
#include "sound/MorseTiming.h"

#include <QString>

#include <vector>

// Helpers of the sound tests: Morse as the program makes it, and the marks found in samples.
namespace sound_testing {

// `text` through the shipped International.dic and pros.dic, as the main window's pass makes it.
QString morseOf(const QString& text);

// A stretch of samples that are not zero, [begin, end).
struct Mark {
    std::int64_t begin, end;
};
// The marks of a sound: the stretches of samples that are not exactly zero (gaps are exact
// zeros; no sample of a mark is).
std::vector<Mark> marksIn(const std::vector<float>& samples);

// The whole sound of `morse`, made at once.
std::vector<float> render(const QString& morse, const sound::ToneSettings& settings);

// The symbols of `morse`, as the program reads it in its own form.
std::vector<sound::MorseSymbol> symbolsOf(const QString& morse);

}  // namespace sound_testing
