#pragma once

// The numbers of the program's errors (ErrorInfo::number). Each keeps one meaning across the
// program; a message about an unexpected error shows the number beside the description.
namespace errors {

inline constexpr int Overflow = 6;              // a number too large for its 16 bits
inline constexpr int SubscriptOutOfRange = 9;   // an entry outside a table
inline constexpr int TypeMismatch = 13;         // a stored value that is not the number it should be
inline constexpr int OutOfStringSpace = 14;     // a text past its limit, or no memory for it
inline constexpr int InputPastEndOfFile = 62;   // reading on past a file's end
inline constexpr int FileAccess = 75;           // a file or the settings store that cannot be read or written
inline constexpr int CannotCreateObject = 429;  // a component that cannot be made
inline constexpr int Printer = 482;             // every printer failure
inline constexpr int InvalidPattern = 5017;     // a regular expression that is refused
inline constexpr int PatternTooComplex = 5020;  // a regular expression whose matching is given up
inline constexpr int DictionaryInvalid = 10002;
inline constexpr int DictionaryNotFound = 10003;
inline constexpr int InvalidTranslationMode = 10003;
inline constexpr int Cancelled = 32755;         // the user's Cancel in a file dialog

}  // namespace errors
