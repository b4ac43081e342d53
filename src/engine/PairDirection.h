#pragma once

#include <cstdint>

namespace engine {

// Which sides of a dictionary's pairs a conversion reads and which it writes: the left sides
// into the right ones (text into Morse with the shipped dictionaries), or the right sides into
// the left ones.
enum class PairDirection : int16_t { LeftToRight = 1, RightToLeft = 2 };

}  // namespace engine
