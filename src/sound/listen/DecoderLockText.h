#pragma once

#include "sound/recording/RecordingDecoder.h"

#include <QString>

#include <optional>

// The decoder's locks as the user writes them, in the window and on the command line: a speed
// ("20") or a range of speeds ("15-25") in words per minute, a pitch in hertz; nothing written
// is no lock.
namespace listen {

enum class LockProblem {
    None,
    NotANumber,     // neither a number nor two numbers with a dash between them
    OutOfRange,     // below or above the speeds (or pitches) the program keys and plays
    SlowerNotFirst, // a range whose first speed is the faster
};

// The speeds and pitches a lock may be (those of the sound options).
double slowestLockWpm();
double fastestLockWpm();
double lowestLockHz();
double highestLockHz();

// "15-25": the range; nothing when `text` is not two numbers with a dash between them.
std::optional<recording::SpeedRange> speedRangeOf(const QString& text);
// What is wrong with a range (None when it is usable).
LockProblem checkSpeedRange(const recording::SpeedRange& range);

// Reads a speed lock into `locks` (its speed and range; both left empty for an empty text).
// `locks` is unchanged when there is a problem.
LockProblem readSpeedLock(const QString& text, recording::DecoderLocks& locks);
// Reads a pitch lock into `locks` (empty: none).
LockProblem readPitchLock(const QString& text, recording::DecoderLocks& locks);
// The locks written as the user writes them ("" when none).
QString speedLockText(const recording::DecoderLocks& locks);
QString pitchLockText(const recording::DecoderLocks& locks);

}  // namespace listen
