#pragma once

#include "engine/MorseUnits.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>

// Reading the Morse pane's notation as timed sound: marks (dots and dashes) and the silences
// between them, each with the index of the character of the text it comes from.
namespace sound {

// One timed piece of Morse. Lengths are in units: a dot is one unit of key-down, a dash three;
// an element gap is the one unit of key-up inside a character; spacing is the key-up between
// characters and words (three units between characters, seven between words), the part that
// Farnsworth timing stretches.
struct MorseSymbol {
    enum class Kind : std::uint8_t { Dot, Dash, ElementGap, Spacing };
    Kind kind = Kind::Spacing;
    std::int64_t units = 0;  // Dot 1, Dash 3, ElementGap 1, Spacing: how many spacing units
    qsizetype position = 0;  // index in the text: the dot or dash, or the first character of the gap

    bool isMark() const { return kind == Kind::Dot || kind == Kind::Dash; }
    // Key-up nearer the word gap than the character gap ends a word.
    bool isWordGap() const { return kind == Kind::Spacing && units >= engine::morse::units::CharacterOrWordGap; }
};

// The two ways Morse is written.
//   Spaced: the program's own form, what the dictionaries write and the manual key types: the
//     elements of a character one space apart, three spaces after a character, seven between
//     words. Every space is one unit of key-up, so the notation is its own timing: ten spaces
//     are ten units of silence.
//   Compact: the characters written together ("...", "-.-."), one space between characters,
//     and "/", "|" or two or more spaces between words.
// The block form is the spaced form written with blocks: "▄" a dot, "▄▄▄" a dash (a run of
// blocks is one element, a dot when it is one block long, else a dash).
// In both, elements written together belong to one character; the two differ in what a single
// space means.
enum class MorseForm { Spaced, Compact };

// Dots: . · • ∙   Dashes: - − – — _
bool isDot(QChar c);
bool isDash(QChar c);
// ▄, of the block form
bool isBlock(QChar c);
// A dot, a dash or a block.
bool isElement(QChar c);
// The elements of a piece of Morse written together as "." and "-", a run of blocks as one.
QString elementsOf(QStringView morse);

// The form of a text: Compact when it holds two elements written together anywhere outside a
// written form (‹…> or <…>), else Spaced. ". . ." is three dots of one character, S, in the
// spaced form; only a text with characters written together is taken for the compact form.
class MorseFormDetector {
public:
    void read(QStringView piece);
    MorseForm form() const { return compact_ ? MorseForm::Compact : MorseForm::Spaced; }
    static MorseForm detect(QStringView text);

private:
    bool compact_ = false;
    bool afterElement_ = false;
    bool afterBlock_ = false;
    bool inWrittenForm_ = false;
};

// Turns Morse notation, given piece by piece, into the symbols it sounds as. Pieces may be cut
// anywhere; the symbols are the same as for the whole text at once. What is not Morse is not
// sounded: a run of characters that are neither elements nor spaces (letters, digits, "<AR>",
// "‹", ">", tabs…) is skipped and only separates what is on either side of it, like a gap:
//   - a line break, "/" or "|" in the run makes it a word gap (seven units; in the spaced form
//     more when the run holds more spaces);
//   - anything else makes it at least a character gap (three units).
// Elements inside a written form (‹·–·–·–>) are written together, so the form sounds as the one
// character it writes. Prosigns are written run together (SK as ". . . - . -" or "...-.-")
// and so sound as one character, as written. Silence before the first element and after the
// last is sounded as written too.
// Where a piece of a text lies: the characters from .. to (exclusive).
struct TextSpan {
    qsizetype from = 0;
    qsizetype to = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The Morse character that the element (dot or dash) at `position` of `morse` belongs to: from
// its first element to the end of its last, as the reader sounds them together (in the spaced
// form elements one space apart, in the compact form elements written together). An empty
// span at `position` when no element is there.
TextSpan morseCharacterAt(QStringView morse, qsizetype position, MorseForm form);

class MorseReader {
public:
    using Emit = std::function<void(const MorseSymbol&)>;

    // `firstPosition`: the index of the first character read, for the positions of the symbols.
    explicit MorseReader(MorseForm form, qsizetype firstPosition = 0);

    void read(QStringView piece, const Emit& deliver);
    // The end of the text: the silence after the last element, if any.
    void finish(const Emit& deliver);

    qsizetype position() const { return position_; }

private:
    void gapBefore(qsizetype elementPosition, const Emit& deliver);
    void endBlock(const Emit& deliver);
    void clearBreak();

    MorseForm form_;
    qsizetype position_;
    // The run of characters since the last element (the "break").
    qsizetype breakStart_ = -1;
    std::int64_t breakSpaces_ = 0;
    bool breakHasWordSeparator_ = false;
    bool breakHasOther_ = false;
    bool afterElement_ = false;  // an element has been read: adjacent elements get an element gap
    // The run of blocks being read: its first block and its length.
    qsizetype blockStart_ = 0;
    std::int64_t blockRun_ = 0;
};

}  // namespace sound
