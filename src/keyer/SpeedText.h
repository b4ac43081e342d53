#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The speed box's text read as the numbers the keyer, the scroll bar and the stored "WPM" take.
// Numbers are read in the user's number format (the locale's decimal separator) or in C notation.
namespace keyer {

// The speed to key at: the box's number when it is above 0. Nothing for any other text.
std::optional<double> keyingSpeed(const QString& speedText);

// The speed as a whole number (a half to the even neighbour); nothing for a text that is not a
// number or does not fit a 16-bit number.
std::optional<int16_t> wholeSpeed(const QString& speedText);

// The scroll bar's value for a speed text: the whole speed when it lies in 1..300.
std::optional<int> scrollValueFor(const QString& speedText);

}  // namespace keyer
