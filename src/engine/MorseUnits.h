#pragma once

namespace engine {

// The lengths of Morse, in units of the dot: what the spaced form writes as so many spaces, what
// the sound plays, what the key's timing expects and what the shipped dictionaries send.
namespace morse::units {

inline constexpr int Dot = 1;
inline constexpr int Dash = 3;
inline constexpr int ElementGap = 1;    // between the elements of a character
inline constexpr int CharacterGap = 3;  // after every character
inline constexpr int WordGap = 7;       // between words

// What a space of the text adds to the character gap behind the word before it.
inline constexpr int TextSpace = WordGap - CharacterGap;

// Halfway between two lengths: where a reading of timed keying tells one from the other.
inline constexpr double DotOrDash = (Dot + Dash) / 2.0;
inline constexpr int CharacterOrWordGap = (CharacterGap + WordGap) / 2;

}  // namespace morse::units

}  // namespace engine
