#pragma once

#include "engine/MorseUnits.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// Morse as people write it, around the dictionary pass of a dictionary whose Morse side is in
// the program's notation.
//
// The program's own form, the spaced form: the elements of a character one space apart, three
// spaces after every character, four more for every space of the text (". -       - . . .   "
// is "A B"). People also write the compact form: the elements of a character together,
// characters one space apart, words apart by "/" or "|" or by a longer run of spaces
// (".- / -..."); dots as "·" "•" "∙", dashes as "−" "–" "—" "_"; the block form, "▄" a dot and
// "▄▄▄" a dash with the gaps of the spaced form ("▄ ▄ ▄   ▄▄▄ ▄▄▄ ▄▄▄   ▄ ▄ ▄"); and they leave
// out the spaces after the last character of a line.
//
// Every function here works line by line: what a line gives depends on that line alone (and on
// the dictionary that reads it). Lines end at CR or LF; the line breaks themselves are copied
// as they are.
namespace morse {

// How the Morse pane writes Morse.
enum class Layout {
    Spaced,   // ". . . .   . .       -   . . . .   .   . - .   .   "
    Compact,  // ".... .. / - .... . .-. ."
};

// The first code that no pair reads, or the first character that has no code, of a text.
struct Unknown {
    enum class Kind { Code, Character };
    Kind kind = Kind::Code;
    qsizetype line = 0;  // from 1
    QString what;        // the code with its elements together (".-.-"), or the character

    // "line 3: unknown code .-.-", "line 1: unknown character "#" (U+0023)"
    QString message() const;
};

// Converts one line (without its line break), appending the result to `out`.
using LineConversion = std::function<void(QStringView line, QString& out)>;
// Looks for a code or a character no pass reads in one line; the line number is left at 0.
using LineCheck = std::function<std::optional<Unknown>(QStringView line)>;

// The whole text, line by line.
QString convertLines(QStringView text, const LineConversion& convert);
// The first unknown of the text, with its line number.
std::optional<Unknown> firstUnknown(QStringView text, const LineCheck& check);

// A line conversion over a text that comes in pieces: whole lines are converted as soon as
// their line break has come, the last line at finish().
class LineStream {
public:
    explicit LineStream(LineConversion convert);

    // With a check, the first unknown of the lines passed so far is kept (see firstUnknown()).
    void setCheck(LineCheck check);
    // For a conversion of a line that is that of its pieces between spaces, joined by the
    // spaces (Writing::splitsAtSpaces()): a long line is converted up to its last space as it
    // comes, so that a text of one long line is never held whole.
    void setSplitsAtSpaces(bool splits) { splitsAtSpaces_ = splits; }

    void add(QStringView piece);
    void finish();
    // What has been converted since the last take().
    QString take();
    qsizetype pendingOutput() const { return output_.size(); }
    // The same without taking it, and dropping it, keeping its room for what follows.
    QStringView output() const { return output_; }
    void dropOutput() { output_.resize(0); }

    const std::optional<Unknown>& firstUnknown() const { return unknown_; }

private:
    void convertLine(QStringView line);

    LineConversion convert_;
    LineCheck check_;
    std::optional<Unknown> unknown_;
    QString partial_;  // the beginning of a line whose break has not come yet
    QString output_;
    qsizetype lineNumber_ = 1;
    bool afterCarriageReturn_ = false;
    bool splitsAtSpaces_ = false;
    qsizetype spaceFreeUpTo_ = 0;  // partial_ has no space before this
};

// The codes a dictionary in the program's notation reads: the right sides that are one code
// in the spaced form (". - . -   ").
class Alphabet {
public:
    // Nothing when the sides 1 .. count are not in the notation: every side must be empty, a
    // code, a run of ".", "-", spaces and "¦", or a written form such as "<·–·–·–>", and one at
    // least a code.
    static std::shared_ptr<const Alphabet> of(const QStringList& sides, int16_t count);

    // `code`: its elements together, "." and "-".
    bool reads(QStringView code) const;

    // Codes of up to TableLength elements, as a number: a 1, then a bit for each element (1 for
    // a dash).
    static constexpr int TableLength = 12;
    bool readsNumbered(std::size_t number) const { return table_[number]; }

private:
    static constexpr int kTableLength = TableLength;
    void add(QStringView code);

    std::vector<bool> table_ = std::vector<bool>(std::size_t(2) << kTableLength);
    QStringList longCodes_;
};

// The reading direction, before the dictionary pass: a text of Morse in any of the forms becomes
// the spaced form with the gap behind every character, which the dictionary's pairs read. A
// code that no pair reads becomes its written form ("<·–·–>"), so that it stays one unit that
// is sent as the same code again. Anything else (letters, digits, written prosigns such as
// "<SK>") stays as it is.
class Reading {
public:
    // `writtenForms`: what the passes read besides codes, for check() (the prosign
    // dictionary's left sides, say).
    Reading(std::shared_ptr<const Alphabet> alphabet, QStringList writtenForms);

    // A conversion with buffers of its own (one per thread).
    LineConversion lines() const;
    // The same without the shortcut for lines of plain dots, dashes and spaces (for tests).
    LineConversion generalLines() const;
    QString text(QStringView text) const { return convertLines(text, lines()); }

    // The first code no pair reads or character that is not Morse nor a written form the passes read.
    LineCheck check() const;

    // A line of plain Morse (dots, dashes, spaces, "/" and "|") as tokens whose texts together
    // are what lines() makes of it: a code the dictionary reads stands as its number (a 1,
    // then a bit for each element, as Alphabet numbers them), a space of the text as
    // kWordSpaceToken. False for any other line, or one with a code the alphabet does not
    // read or longer than Alphabet::TableLength; `tokens` is then left unspecified.
    bool tokens(QStringView line, std::vector<uint16_t>& tokens) const;
    static constexpr uint16_t kWordSpaceToken = 1;
    // Appends the text of a token.
    static void appendTokenText(uint16_t token, QString& out);

    // Whether what lines() makes of `line` is what it makes of its pieces, joined, when it is
    // cut only where a character begins after a gap of two spaces or more (isPieceStart): true
    // for a line of ".", "-" and spaces with no two elements together (the spaced form).
    static bool readsInPieces(QStringView line);
    static bool isPieceStart(QStringView line, qsizetype at) {
        return at >= 2 && at < line.size() && line[at] != u' ' && line[at - 1] == u' ' && line[at - 2] == u' ';
    }

private:
    std::shared_ptr<const Alphabet> alphabet_;
    QStringList writtenForms_;
};

// The writing direction, after the dictionary and prosign passes: a written form of a code left
// in the text ("<·–·–>") is sent as its code, and a character with no code gets its own gap, so
// that it does not stick to the next code. In the compact layout the result is then written in
// the compact form.
class Writing {
public:
    explicit Writing(Layout layout = Layout::Spaced) : layout_(layout) {}

    LineConversion lines() const;
    QString text(QStringView text) const { return convertLines(text, lines()); }

    // Whether what lines() makes of a line is what it makes of the line's pieces between its
    // spaces, joined by the same spaces (so in the spaced layout: a space is copied as it is
    // and never part of a written code or of a character with its marks).
    bool splitsAtSpaces() const { return layout_ == Layout::Spaced; }

    // The first character with no code (in the output of the passes).
    static LineCheck check();

private:
    Layout layout_;
};

// The same Morse in the compact and in the spaced form, whichever form it is written in. A
// line that fits both forms (". -" is A spaced, ET compact) is read as `ambiguousAs` says;
// with Spaced, a line with only one-element characters is read as compact when it has a "/"
// or "|" and no run of two or more spaces between elements. Characters that are not Morse stay,
// apart from the codes like a character.
QString compactForm(QStringView morse, Layout ambiguousAs = Layout::Spaced);
QString spacedForm(QStringView morse, Layout ambiguousAs = Layout::Spaced);
LineConversion compactLines(Layout ambiguousAs = Layout::Spaced);
LineConversion spacedLines(Layout ambiguousAs = Layout::Spaced);

// Where a wrapped line of Morse may start: where a character begins after a letter or a word
// gap, never inside a character ("- . . ." of the spaced form is one). A line of other text
// may start after each of its spaces. In the order of the line.
struct LineStart {
    qsizetype position = 0;
    bool wordGap = false;  // after a gap that stands for a space of the text
};
std::vector<LineStart> lineStarts(QStringView line, Layout ambiguousAs = Layout::Spaced);

// For a pane that wraps its lines at spaces: the spaces inside a word of Morse (between the
// elements and the characters of a word) become no-break spaces (U+00A0), so that lines are
// wrapped at word gaps only; the word gaps stay spaces. The text reads as before (a no-break
// space is a space to the reading); plainSpaces() gives the text back with spaces.
QString breakAtWordGapsOnly(QStringView morse, Layout ambiguousAs = Layout::Spaced);
QString plainSpaces(QStringView text);

}  // namespace morse

}  // namespace engine
