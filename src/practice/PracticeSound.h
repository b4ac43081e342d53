#pragma once

#include "sound/MorseTiming.h"

#include <QList>
#include <QString>

// When the characters of a practice text end in its sound.
namespace practice {

// For each character of `spacedMorse` (the Morse of a practice text, in the spaced form), the
// time its last mark ends, in milliseconds from the start of the sound, as the player sounds it
// with `tone`.
QList<double> characterEndsMs(const QString& spacedMorse, const sound::ToneSettings& tone);

}  // namespace practice
