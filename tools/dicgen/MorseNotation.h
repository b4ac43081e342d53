#pragma once

#include "engine/MorseUnits.h"

#include <QString>

// The spaced form the shipped dictionaries write: a space for every unit of a gap, from the
// program's table of Morse units (the elements of a character one space apart, characters
// three spaces, words seven). It is what the manual key types at an even rhythm and what the
// on/off documents store as "000" and "0000000".
namespace dicgen::notation {

inline const QString kElementGap(engine::morse::units::ElementGap, u' ');
inline const QString kCharacterGap(engine::morse::units::CharacterGap, u' ');
// What a space of the text becomes. Each character is sent with its character gap behind it,
// so one space between two words makes the word gap.
inline const QString kTextSpace(engine::morse::units::TextSpace, u' ');

// Stands, while a dictionary reads Morse back, for the character gap behind a code, so that
// the reading of spaces cannot take it.
inline const QString kGapMarker = QStringLiteral("¦");

// The glyphs of the written form of a code, "<···–·–>". A dictionary reads back in this form
// the codes it does not turn into text itself; the prosign dictionary names them.
inline const QString kDotGlyph = QStringLiteral("·");
inline const QString kDashGlyph = QStringLiteral("–");

// "-.-" -> "- . -"
QString spaced(const QString& code);
// A character as a dictionary sends it: its spaced code and the character gap.
QString sent(const QString& code);
// "...-.-" -> "<···–·–>"
QString writtenForm(const QString& code);

}  // namespace dicgen::notation
