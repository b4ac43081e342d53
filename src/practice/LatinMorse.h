#pragma once

#include <QString>

#include <optional>

namespace practice {

// The Morse (spaced form) of a text in Latin letters, with the shipped Latin dictionary of
// `programFolder`; nothing when the dictionary cannot be used or has no code for a character.
std::optional<QString> latinMorse(const QString& programFolder, const QString& text);

}  // namespace practice
