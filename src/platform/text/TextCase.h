#pragma once

#include <QString>

namespace text {

// text.toUpper(), the platform's upper-casing of letters of any alphabet, character by
// character: the upper-cased text of two texts one after the other is that of the first
// followed by that of the second, and a surrogate that is not half of a pair stays as it is. A
// text that holds nothing it could change (Morse code, upper-case Latin text: only a to z
// change among the first 128 characters) is returned as it is, shared, after one quick pass.
QString upperCased(const QString& text);
QString upperCased(QString&& text);

}  // namespace text
