#pragma once

#include "keyer/KeyTime.h"
#include "sound/MorseNotation.h"
#include "sound/MorseTiming.h"

#include <QString>

#include <deque>

namespace sound {

// The times the key goes down and up as a Morse text is played, from the start of the playing,
// read from the text as they are asked for (a text of any length takes no memory of its own):
// what keys a transmitter while the text plays. The marks' boundaries are those of the sound
// (MorseTiming), to the microsecond.
class MarkTimes {
public:
    // The characters `from` .. `to` (exclusive; -1 the end) of `morse`, read in `form`.
    MarkTimes(QString morse, const ToneSettings& settings, qsizetype from, qsizetype to, MorseForm form);

    // The next move of the key; nothing after the last.
    std::optional<keyer::KeyTransition> next();

private:
    bool readMore();

    QString morse_;
    qsizetype next_;
    qsizetype to_;
    MorseReader reader_;
    MorseTiming timing_;
    std::int64_t ticks_ = 0;
    bool finished_ = false;
    std::deque<keyer::KeyTransition> pending_;
};

}  // namespace sound
