#pragma once

#include "engine/MorseForms.h"

#include <QString>

namespace documents {

// The on/off notation of a Morse text: "1" is one unit of key-down, "0" one unit of key-up. A
// dot is "1", a dash "111", a three-unit gap "000", a seven-unit gap "0000000"; everything
// else (letters, line breaks, single spaces and pairs of spaces) stays as it is.
QString EncodeOnOff(const QString& morse);

// The way back. Runs of fourteen spaces or more do not survive it: its last step turns
// fourteen spaces into seven.
QString DecodeOnOff(const QString& onOff);

// The same for a Morse pane shown in `layout`. A compact pane is written in the spaced form
// first, so that the on/off notation keeps the timing (a line that fits both forms is read as
// compact); reading back gives the Morse in `layout`.
QString EncodeOnOff(const QString& morse, morse::Layout layout);
QString DecodeOnOff(const QString& onOff, morse::Layout layout);

}  // namespace documents
