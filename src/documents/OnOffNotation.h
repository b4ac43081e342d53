#pragma once

#include "engine/MorseForms.h"

#include <QString>

namespace documents {

// The on/off notation of a Morse text: "1" is one unit of key-down, "0" one unit of key-up. A
// dot is "1", a dash "111", a three-unit gap "000", a seven-unit gap "0000000"; everything
// else (letters, line breaks, single spaces and pairs of spaces) stays as it is.
QString encodeOnOff(const QString& morse);

// Whether `text` can be in the notation: it holds no letters and no digits but "0" and "1", or
// its other letters and digits stand alone and it is what encodeOnOff makes of its own decoding
// (so is every Morse text this program writes, also one with letters the dictionary did not
// convert, which stand between gaps). A plain text saved under an on/off name, "ROOM 101 IN
// 2010", is not.
bool isOnOffNotation(const QString& text);

// The way back. Runs of fourteen spaces or more do not survive it: its last step turns
// fourteen spaces into seven.
QString decodeOnOff(const QString& onOff);

// The same for a Morse pane shown in `layout`. A compact pane is written in the spaced form
// first, so that the on/off notation keeps the timing (a line that fits both forms is read as
// compact); reading back gives the Morse in `layout`.
QString encodeOnOff(const QString& morse, engine::morse::Layout layout);
QString decodeOnOff(const QString& onOff, engine::morse::Layout layout);

}  // namespace documents
