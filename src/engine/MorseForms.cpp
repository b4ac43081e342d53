#include "engine/MorseForms.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine {

namespace morse {

namespace {

constexpr char16_t kDot = u'.';
constexpr char16_t kDash = u'-';
// The written form of a code: "<" and ">" around its elements as "·" and "–".
constexpr char16_t kWrittenDot = u'\u00B7';
constexpr char16_t kWrittenDash = u'\u2013';
const QString kCharacterGap(units::CharacterGap, u' ');
const QString kWordSpace(units::TextSpace, u' ');

// The spaces of the text that a run of `gap` spaces stands for in the spaced form: after a
// character, its character gap and then a space for every further TextSpace spaces; at the start
// of a line, a space for every TextSpace spaces. Both rounded to the nearest.
qsizetype textSpacesAfterCharacter(qsizetype gap) {
    return gap > 0 ? (gap - units::CharacterGap + units::TextSpace / 2) / units::TextSpace : 0;
}
qsizetype textSpacesAtLineStart(qsizetype gap) { return (gap + units::TextSpace / 2) / units::TextSpace; }

bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

// The no-break space counts as a space, so text from breakAtWordGapsOnly() still parses as it did
// before its gaps were changed.
bool isSpace(char16_t c) { return c == u' ' || c == u'\u00A0'; }

// "." or "-" for a dot or a dash in any of the ways people write them, else 0.
char16_t elementOf(char16_t c) {
    // The 0 for other characters doubles as "false", which is how the scanning loops use this as a
    // test.
    switch (c) {
    case u'.':
    case u'\u00B7':  // middle dot
    case u'\u2022':  // bullet
    case u'\u2219':  // bullet operator
        return kDot;
    case u'-':
    case u'\u2212':  // minus sign
    case u'\u2013':  // en dash
    case u'\u2014':  // em dash
    case u'_':
        return kDash;
    default:
        return 0;
    }
}

bool isSeparator(char16_t c) { return c == u'/' || c == u'|'; }

// The block form: "▄" a dot, "▄▄▄" a dash, with the gaps of the spaced form. A run of blocks is
// one element: a dot when it is one block long, else a dash.
bool isBlock(char16_t c) { return c == u'\u2584'; }
char16_t blockElement(qsizetype run) { return run < 2 ? kDot : kDash; }

// Where the ">" of a written code "<" elements ">" starting at `at` lies, else -1.
qsizetype writtenCodeEnd(QStringView line, qsizetype at) {
    if (line[at] != u'<') return -1;
    qsizetype i = at + 1;
    while (i < line.size() && elementOf(line[i].unicode())) ++i;
    // At least one element and a closing ">" are required: "<.->" at 0 gives 3, while "<>" and
    // "<.-" give -1 and are then read as other text.
    return (i > at + 1 && i < line.size() && line[i] == u'>') ? i : -1;
}

// Expects elements already reduced to "." and "-", as they are copied unchanged. ".-" becomes ".
// -" plus the three-space character gap.
void appendSpacedCode(QStringView elements, QString& out) {
    // Codes are short: written out here and appended in one go.
    constexpr qsizetype kShort = 32;
    if (elements.size() <= kShort) {
        // Two places per element and two more: the last element already brings one space, so two
        // further ones complete the gap of three.
        char16_t spaced[2 * kShort + 2];
        qsizetype length = 0;
        for (const QChar e : elements) {
            spaced[length++] = e.unicode();
            spaced[length++] = u' ';
        }
        spaced[length++] = u' ';
        spaced[length++] = u' ';
        out.append(reinterpret_cast<const QChar*>(spaced), length);
        return;
    }
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i > 0) out += u' ';
        out += elements[i];
    }
    out += kCharacterGap;
}

// Takes reduced elements: whatever is not "." is written as a dash. No gap follows, since the ">"
// marks the end of the code.
void appendWrittenCode(QStringView elements, QString& out) {
    out += u'<';
    for (const QChar e : elements) out += e == kDot ? kWrittenDot : kWrittenDash;
    out += u'>';
}

// A line of Morse read into characters (codes), other text, and the spaces of the text.
class LineParser {
public:
    // Items hold positions, not text. They are good until the next parse(), and as long as the
    // characters of the parsed line stay alive.
    struct Item {
        enum Kind : uint8_t { Letter, Literal, Space };
        Kind kind;
        char16_t separator;  // Space: the "/" or "|" written for it, 0 for spaces
        qsizetype from;      // Letter: into elements(); Literal: into the line
        qsizetype length;
    };

    // The order matters: readsCompact() judges the tokens that lex() made, and group() needs that
    // judgement to know whether single elements belong together.
    void parse(QStringView line, Layout ambiguousAs) {
        line_ = line;
        lex();
        compact_ = readsCompact(ambiguousAs);
        group();
    }

    // Line positions of the gaps that stand for spaces of the text (word gaps), after parse().
    template <typename Visit>
    void forEachGap(Visit visit) const {
        // Uses the same spacesFor() as group(), so a gap is reported as a word gap when parsing
        // would make a space of it. In the spaced form a gap of 3 after a letter is reported false
        // and one of 7 true.
        Before before = Before::Nothing;
        for (std::size_t t = 0; t < tokens_.size(); ++t) {
            const Token& token = tokens_[t];
            if (token.kind != Token::Gap) {
                before = token.kind == Token::Literal     ? Before::Literal
                         : token.kind == Token::Separator ? Before::Separator
                                                          : Before::Letter;
                continue;
            }
            const bool separatorNext = t + 1 < tokens_.size() && tokens_[t + 1].kind == Token::Separator;
            const bool atEnd = t + 1 == tokens_.size();
            // spacesFor() gives 0 beside a separator, and at the end of a compact line, so those
            // gaps are named here separately to count as word gaps too.
            visit(token.from, token.length, atEnd || spacesFor(before, token.length, separatorNext, atEnd) > 0 ||
                                                before == Before::Separator || separatorNext);
        }
    }

    // The line positions after a gap where a character, a written code or other text begins,
    // after parse(): the places a wrapped line may start. The single spaces between the
    // elements of one character of the spaced form are none of them.
    std::vector<LineStart> lineStarts() const {
        std::vector<LineStart> starts;
        std::vector<bool> wordGaps;
        forEachGap([&](qsizetype, qsizetype, bool wordGap) { wordGaps.push_back(wordGap); });
        std::size_t gapIndex = 0;
        bool letterOpen = false;
        for (std::size_t t = 0; t < tokens_.size(); ++t) {
            const Token& token = tokens_[t];
            if (token.kind != Token::Gap) {
                letterOpen = !compact_ && token.isElement();
                continue;
            }
            const bool wordGap = wordGaps[gapIndex++];
            if (t == 0 || t + 1 == tokens_.size()) continue;
            const Token& next = tokens_[t + 1];
            if (letterOpen && next.isElement() && token.length == 1) continue;  // inside a character
            // A written code's token starts after its "<".
            starts.push_back({next.kind == Token::WrittenCode ? next.from - 1 : next.from, wordGap});
        }
        return starts;
    }

    const std::vector<Item>& items() const { return items_; }
    // Letters are read from elements_, where their signs are already "." and "-"; other text comes
    // from the line as written. A Space item has length 0 and yields an empty view.
    QStringView text(const Item& item) const {
        return item.kind == Item::Letter ? QStringView(elements_.data() + item.from, item.length)
                                         : line_.mid(item.from, item.length);
    }

private:
    struct Token {
        enum Kind : uint8_t { Elements, Block, WrittenCode, Literal, Separator, Gap };
        Kind kind;
        qsizetype from;    // into the line; WrittenCode: its first element
        qsizetype length;  // Gap: the number of spaces; Block: the number of blocks

        bool isElement() const { return kind == Elements || kind == Block; }
    };
    enum class Before { Nothing, Letter, Literal, Separator };

    void lex() {
        tokens_.clear();
        const qsizetype n = line_.size();
        qsizetype i = 0;
        while (i < n) {
            const char16_t c = line_[i].unicode();
            qsizetype j = i + 1;
            if (isSpace(c)) {
                while (j < n && isSpace(line_[j].unicode())) ++j;
                tokens_.push_back({Token::Gap, i, j - i});
            } else if (elementOf(c)) {
                while (j < n && elementOf(line_[j].unicode())) ++j;
                tokens_.push_back({Token::Elements, i, j - i});
            } else if (isBlock(c)) {
                while (j < n && isBlock(line_[j].unicode())) ++j;
                tokens_.push_back({Token::Block, i, j - i});
            } else if (isSeparator(c)) {
                tokens_.push_back({Token::Separator, i, 1});
            } else if (const qsizetype end = writtenCodeEnd(line_, i); end >= 0) {
                tokens_.push_back({Token::WrittenCode, i + 1, end - i - 1});
                j = end + 1;
            } else {
                while (j < n && isLiteral(j)) ++j;
                tokens_.push_back({Token::Literal, i, j - i});
            }
            i = j;
        }
    }

    bool isLiteral(qsizetype at) const {
        const char16_t c = line_[at].unicode();
        return !isSpace(c) && !elementOf(c) && !isBlock(c) && !isSeparator(c) && writtenCodeEnd(line_, at) < 0;
    }

    // Elements written together make the line compact; without them, a line is spaced unless
    // it has separators (or is expected to be compact) and no gap of two or more spaces between
    // two elements, the gap between characters of the spaced form.
    bool readsCompact(Layout ambiguousAs) const {
        bool separators = false;
        bool spacedGap = false;
        for (std::size_t t = 0; t < tokens_.size(); ++t) {
            const Token& token = tokens_[t];
            if (token.kind == Token::Elements && token.length > 1) return true;
            if (token.kind == Token::Separator) separators = true;
            if (token.kind == Token::Gap && token.length >= 2 && t > 0 && t + 1 < tokens_.size() &&
                tokens_[t - 1].isElement() && tokens_[t + 1].isElement()) {
                spacedGap = true;
            }
        }
        if (spacedGap) return false;
        return separators || ambiguousAs == Layout::Compact;
    }

    void group() {
        items_.clear();
        elements_.clear();
        Before before = Before::Nothing;
        bool letterOpen = false;  // the last letter may take more elements (spaced form)
        qsizetype gap = 0;
        for (const Token& token : tokens_) {
            if (token.kind == Token::Gap) {
                gap = token.length;
                continue;
            }
            if (!compact_ && token.isElement() && letterOpen && gap == 1) {
                elements_.push_back(token.kind == Token::Block ? blockElement(token.length)
                                                               : elementOf(line_[token.from].unicode()));
                ++items_.back().length;
                gap = 0;
                continue;
            }
            addSpaces(before, gap, token.kind == Token::Separator, false);
            gap = 0;
            letterOpen = false;
            switch (token.kind) {
            case Token::Elements:
                addLetter(token.from, token.length);
                letterOpen = !compact_;
                before = Before::Letter;
                break;
            case Token::Block:
                elements_.push_back(blockElement(token.length));
                items_.push_back({Item::Letter, 0, qsizetype(elements_.size()) - 1, 1});
                letterOpen = !compact_;
                before = Before::Letter;
                break;
            case Token::WrittenCode:
                addLetter(token.from, token.length);
                before = Before::Letter;
                break;
            case Token::Literal:
                items_.push_back({Item::Literal, 0, token.from, token.length});
                before = Before::Literal;
                break;
            case Token::Separator:
                items_.push_back({Item::Space, line_[token.from].unicode(), 0, 0});
                before = Before::Separator;
                break;
            case Token::Gap:
                break;
            }
        }
        addSpaces(before, gap, false, true);
    }

    void addLetter(qsizetype from, qsizetype length) {
        // Kept as an index because elements_ may move its storage while it grows.
        const qsizetype at = qsizetype(elements_.size());
        for (qsizetype i = from; i < from + length; ++i) elements_.push_back(elementOf(line_[i].unicode()));
        items_.push_back({Item::Letter, 0, at, length});
    }

    // The spaces of the text that a gap of `gap` spaces stands for, after what came before.
    // Spaces beside a separator are only there to set it apart. In the compact form two spaces
    // or more between characters are a word gap. In the spaced form three spaces end a
    // character and each further four are a space, rounded to the nearest; at the start of a
    // line each four are a space; after other text one or two spaces stay as they are.
    void addSpaces(Before before, qsizetype gap, bool separatorNext, bool atEnd) {
        const qsizetype spaces = spacesFor(before, gap, separatorNext, atEnd);
        for (qsizetype i = 0; i < spaces; ++i) items_.push_back({Item::Space, 0, 0, 0});
    }

    qsizetype spacesFor(Before before, qsizetype gap, bool separatorNext, bool atEnd) const {
        if (before == Before::Separator || separatorNext) return 0;
        if (compact_) return (before != Before::Nothing && !atEnd && gap >= 2) ? 1 : 0;
        if (before == Before::Nothing) return textSpacesAtLineStart(gap);
        if (before == Before::Literal && gap <= 2) return gap;
        return textSpacesAfterCharacter(gap);
    }

    // A view only: the caller's text must outlive the use of the items. The vectors below are
    // cleared for each line but keep their storage, which is why one parser serves many lines.
    QStringView line_;
    bool compact_ = false;
    std::vector<Token> tokens_;
    std::vector<Item> items_;
    std::vector<char16_t> elements_;
};

using Item = LineParser::Item;

// A separator loses its own sign here. The items of ". / -" become ".", seven spaces, "-" and a
// final gap of three, and those seven spaces read back as one space.
void writeSpaced(const LineParser& parser, QString& out) {
    for (const Item& item : parser.items()) {
        switch (item.kind) {
        case Item::Letter:
            appendSpacedCode(parser.text(item), out);
            break;
        case Item::Literal:
            out += parser.text(item);
            out += kCharacterGap;
            break;
        case Item::Space:
            out += kWordSpace;
            break;
        }
    }
}

// One space goes between neighbouring items. ". -       ." read as spaced becomes ".- / .", and
// two spaces of the text in a row become "/ /".
void writeCompact(const LineParser& parser, QString& out) {
    bool first = true;
    for (const Item& item : parser.items()) {
        if (!first) out += u' ';
        first = false;
        if (item.kind == Item::Space) {
            // A written "/" or "|" is kept as it was; a space that came from a gap has separator 0
            // and gets "/".
            out += item.separator ? QChar(item.separator) : QChar(u'/');
        } else {
            out += parser.text(item);
        }
    }
}

// The first character of `text` (with the low half of a surrogate pair and any marks that
// follow it), from `at`.
qsizetype characterEnd(QStringView text, qsizetype at) {
    // Needs `at` inside the text. The result is at least at + 1, so loops that step by it move
    // forward.
    qsizetype end = at + 1;
    if (text[at].isHighSurrogate() && end < text.size() && text[end].isLowSurrogate()) ++end;
    while (end < text.size() && text[end].isMark()) ++end;
    return end;
}

// Where the run of dots, dashes and spaces from `from` ends: four characters at a time, each
// 16-bit lane compared with the three at once.
qsizetype plainMorseEnd(const char16_t* p, qsizetype from, qsizetype n) {
    constexpr std::uint64_t kLow = 0x7FFF'7FFF'7FFF'7FFFu;
    constexpr std::uint64_t kHigh = 0x8000'8000'8000'8000u;
    // The high bit of each lane of x that is 0.
    const auto zeroLanes = [](std::uint64_t x) { return ~(((x & kLow) + kLow) | x | kLow); };
    qsizetype i = from;
    for (std::uint64_t four; i + 4 <= n; i += 4) {
        std::memcpy(&four, p + i, sizeof four);
        const std::uint64_t matched = zeroLanes(four ^ 0x002E'002E'002E'002Eu) | zeroLanes(four ^ 0x002D'002D'002D'002Du) |
                                      zeroLanes(four ^ 0x0020'0020'0020'0020u);
        if (matched != kHigh) break;
    }
    while (i < n && (p[i] == kDot || p[i] == kDash || p[i] == u' ')) ++i;
    return i;
}

// The writing direction's line: written codes become codes, other characters get their gap.
void writeOut(QStringView line, QString& out) {
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const char16_t c = line[i].unicode();
        if (c == kDot || c == kDash || c == u' ') {
            const qsizetype j = plainMorseEnd(line.utf16(), i + 1, n);
            out += line.mid(i, j - i);
            i = j;
        } else if (const qsizetype end = writtenCodeEnd(line, i); end >= 0) {
            for (qsizetype k = i + 1; k < end; ++k) {
                if (k > i + 1) out += u' ';
                out += QChar(elementOf(line[k].unicode()));
            }
            out += kCharacterGap;
            i = end + 1;
        } else {
            const qsizetype end2 = characterEnd(line, i);
            out += line.mid(i, end2 - i);
            out += kCharacterGap;
            i = end2;
        }
    }
}

QString hexOf(QStringView character) {
    QStringList codes;
    // Works on whole code points, so a surrogate pair gives one number, while a letter with a
    // combining mark gives two, such as "U+0065 U+0301".
    for (const char32_t u : character.toUcs4()) {
        codes.append(QStringLiteral("U+%1").arg(uint(u), 4, 16, QChar(u'0')).toUpper());
    }
    return codes.join(u' ');
}

}  // namespace

QString Unknown::message() const {
    if (kind == Kind::Code) return QStringLiteral("line %1: unknown code %2").arg(line).arg(what);
    // The character and its codes go in with a single arg() call, so a "%" in the character cannot
    // be taken for a place marker.
    return QStringLiteral("line %1: unknown character \"%2\" (%3)").arg(line).arg(what, hexOf(what));
}

// Break characters are copied as they are, and CR LF counts as two of them here, so `convert` also
// sees an empty line between the two. It must accept empty lines.
QString convertLines(QStringView text, const LineConversion& convert) {
    QString out;
    out.reserve(text.size() + text.size() / 2);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i].unicode())) continue;
        convert(text.mid(start, i - start), out);
        out += text[i];
        start = i + 1;
    }
    // Runs even when nothing follows the last break, so empty text still means one call with an
    // empty line.
    convert(text.mid(start), out);
    return out;
}

// Runs the text through a LineStream whose conversion writes nothing, so line numbers are counted
// as they are in streamed conversion. The check has to be set before add(), and finish() is needed
// to check a last line without a break.
std::optional<Unknown> firstUnknown(QStringView text, const LineCheck& check) {
    LineStream stream([](QStringView, QString&) {});
    stream.setCheck(check);
    stream.add(text);
    stream.finish();
    return stream.firstUnknown();
}

// --- LineStream ------------------------------------------------------------------------------

namespace {
// The beginning of a line held before it is converted up to its last space, when it may be.
constexpr qsizetype kLongPartial = qsizetype(1) << 16;
}  // namespace

LineStream::LineStream(LineConversion convert) : convert_(std::move(convert)) {}

void LineStream::setCheck(LineCheck check) { check_ = std::move(check); }

void LineStream::convertLine(QStringView line) {
    // Checking stops after the first hit, but conversion goes on for the rest of the text.
    if (check_ && !unknown_) {
        if (std::optional<Unknown> found = check_(line)) {
            found->line = lineNumber_;
            unknown_ = std::move(found);
        }
    }
    convert_(line, output_);
}

void LineStream::add(QStringView piece) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        if (!isLineBreak(c)) continue;
        if (partial_.isEmpty()) {
            convertLine(piece.mid(start, i - start));
        } else {
            partial_ += piece.mid(start, i - start);
            convertLine(partial_);
            partial_.clear();
            spaceFreeUpTo_ = 0;
        }
        output_ += QChar(c);
        // CR LF is one line break.
        const bool crlfEnd = c == u'\n' && (i > 0 ? piece[i - 1] == u'\r' : afterCarriageReturn_);
        if (!crlfEnd) ++lineNumber_;
        start = i + 1;
    }
    if (!piece.isEmpty()) afterCarriageReturn_ = piece.back() == u'\r';
    partial_ += piece.mid(start);
    if (splitsAtSpaces_ && partial_.size() >= kLongPartial) {
        // Only what came since the last look can hold a new space.
        const qsizetype found = QStringView(partial_).sliced(spaceFreeUpTo_).lastIndexOf(u' ');
        if (found >= 0) {
            const qsizetype space = spaceFreeUpTo_ + found;
            convertLine(QStringView(partial_).first(space));
            output_ += u' ';
            partial_.remove(0, space + 1);
            spaceFreeUpTo_ = 0;
        } else {
            spaceFreeUpTo_ = partial_.size();
        }
    }
}

void LineStream::finish() {
    convertLine(partial_);
    partial_.clear();
    spaceFreeUpTo_ = 0;
}

// Leaves output_ empty, so each call hands over just the text converted since the previous one.
QString LineStream::take() { return std::exchange(output_, QString()); }

// --- Alphabet --------------------------------------------------------------------------------

namespace {

// ". - . -   ": elements one space apart and the character gap.
bool isSpacedCode(QStringView side) {
    if (side.size() < 4 || !side.endsWith(kCharacterGap)) return false;
    const QStringView code = side.chopped(units::CharacterGap);
    for (qsizetype i = 0; i < code.size(); ++i) {
        const bool element = code[i] == kDot || code[i] == kDash;
        if (element != (i % 2 == 0)) return false;
        if (!element && code[i] != u' ') return false;
    }
    return code.size() % 2 == 1;
}

// Accepts sides that hold just notation and no code of the alphabet. An empty side passes too, as
// there is no character to fail the test.
bool isNotationSide(QStringView side) {
    if (side.size() >= 3 && side.front() == u'<' && side.back() == u'>') {
        const QStringView inner = side.mid(1, side.size() - 2);
        return std::all_of(inner.begin(), inner.end(),
                           [](QChar c) { return c == kWrittenDot || c == kWrittenDash; });
    }
    return std::all_of(side.begin(), side.end(), [](QChar c) {
        return c == kDot || c == kDash || c == u' ' || c == u'\u00A6';
    });
}

QString compactCode(QStringView spaced) {
    QString code;
    for (const QChar c : spaced) {
        if (c == kDot || c == kDash) code += c;
    }
    return code;
}

}  // namespace

// Gives null as soon as one side is neither a spaced code nor notation, and also when no side is a
// code. ". -   " is stored as ".-".
std::shared_ptr<const Alphabet> Alphabet::of(const QStringList& sides, int16_t count) {
    auto alphabet = std::make_shared<Alphabet>();
    bool anyCode = false;
    // Limited by both the count and the list, so a negative count or an empty list visits nothing
    // and gives null. Visiting starts at 1; entry 0 is not looked at.
    const qsizetype last = std::min<qsizetype>(count, sides.size() - 1);
    for (qsizetype i = 1; i <= last; ++i) {
        const QString& side = sides[i];
        if (isSpacedCode(side)) {
            alphabet->add(compactCode(side));
            anyCode = true;
        } else if (!isNotationSide(side)) {
            return nullptr;
        }
    }
    return anyCode ? alphabet : nullptr;
}

namespace {

// A code of up to kTableLength elements as an index: a leading 1, then a bit per element.
std::size_t indexOf(QStringView code) {
    // ".-" runs 1, 10, 101 in binary and gives 5. The leading 1 keeps lengths apart: "." is 2 and
    // ".." is 4, where bare bits would make both 0.
    std::size_t index = 1;
    for (const QChar e : code) index = (index << 1) | (e == kDash ? 1 : 0);
    return index;
}

}  // namespace

void Alphabet::add(QStringView code) {
    if (code.size() <= kTableLength) {
        // Adding a code twice changes nothing here; for long codes the contains() test below has
        // the same effect.
        table_[indexOf(code)] = true;
    } else if (!longCodes_.contains(code)) {
        longCodes_.append(code.toString());
    }
}

bool Alphabet::reads(QStringView code) const {
    if (code.isEmpty()) return false;
    if (code.size() <= kTableLength) return table_[indexOf(code)];
    return longCodes_.contains(code);
}

// --- Reading ---------------------------------------------------------------------------------

Reading::Reading(std::shared_ptr<const Alphabet> alphabet, QStringList writtenForms)
    : alphabet_(std::move(alphabet)), writtenForms_(std::move(writtenForms)) {
    // An empty form would match everywhere in check() and advance by nothing, so its loop would
    // not end.
    writtenForms_.removeAll(QString());
}

namespace {

// The first position from `i` on of `p[0, n)` that is no space.
qsizetype spacesEnd(const char16_t* p, qsizetype n, qsizetype i) {
    while (i < n && p[i] == u' ') ++i;
    return i;
}

// One character of spaced Morse starting at `i` of `p[0, n)`, its elements one space apart: its
// number (a leading 1, then one bit for each element, 1 for a dash) and its count of elements; `i` ends
// just after its last element.
struct SpacedCode {
    std::size_t number = 1;
    qsizetype length = 0;
};

SpacedCode readSpacedCode(const char16_t* p, qsizetype n, qsizetype& i) {
    SpacedCode code;
    for (;;) {
        code.number = (code.number << 1) | (p[i] == kDash ? 1 : 0);
        ++code.length;
        ++i;
        if (i + 1 < n && p[i] == u' ' && p[i + 1] != u' ') {
            ++i;
            continue;
        }
        return code;
    }
}

// Lines of nothing but ".", "-" and spaces, the program's own Morse and most that is pasted,
// read in one pass without the general parser. Most of a line in the spaced form is its own
// reading: only what differs is written out, the rest is copied in runs.
class PlainLineReader {
public:
    // False when the line holds any other character; `compact` tells whether two elements
    // stand together.
    static bool isPlain(QStringView line, bool& compact) {
        // Two elements side by side are also what makes readsCompact() choose compact for such a
        // line, since it has no separators and Reading parses with Layout::Spaced. The value means
        // something only when the result is true.
        compact = false;
        bool afterElement = false;
        for (const QChar ch : line) {
            const char16_t c = ch.unicode();
            const bool element = c == kDot || c == kDash;
            if (!element && c != u' ') return false;
            if (element && afterElement) compact = true;
            afterElement = element;
        }
        return true;
    }

    PlainLineReader(QStringView line, const Alphabet& alphabet, QString& out)
        : p_(line.utf16()), n_(line.size()), alphabet_(alphabet), out_(out) {}

    void readSpaced() {
        qsizetype i = spacesFrom(0);
        const qsizetype leading = textSpacesAtLineStart(i);
        if (i != units::TextSpace * leading) replace(0, i, {}, leading, 0);
        while (i < n_) {
            const qsizetype start = i;
            const auto [number, length] = readSpacedCode(p_, n_, i);
            const qsizetype gapStart = i;
            i = spacesFrom(i);
            const qsizetype gap = i - gapStart;
            const qsizetype spaces = textSpacesAfterCharacter(gap);
            if (!knows(start, gapStart, length, number)) {
                replace(start, i, writtenCode(start, gapStart), spaces, 0);
            } else if (gap != units::CharacterGap + units::TextSpace * spaces) {
                replace(gapStart, i, {}, spaces, units::CharacterGap);
            }
        }
        flush(n_);
    }

    // Here each code needs new spacing, so everything is written out directly and copied_ plays no
    // part.
    void readCompact() {
        qsizetype i = spacesFrom(0);
        while (i < n_) {
            const qsizetype start = i;
            std::size_t number = 1;
            while (i < n_ && p_[i] != u' ') {
                number = (number << 1) | (p_[i] == kDash ? 1 : 0);
                ++i;
            }
            const QStringView code(p_ + start, i - start);
            if (knows(start, i, code.size(), number)) {
                appendSpacedCode(code, out_);
            } else {
                appendWrittenCode(code, out_);
            }
            const qsizetype gapStart = i;
            i = spacesFrom(i);
            // The test against n_ drops a gap at the end of the line, as the general parser does.
            // Two or more spaces give one word space, whatever their width.
            if (i < n_ && i - gapStart >= 2) out_ += kWordSpace;
        }
    }

private:
    qsizetype spacesFrom(qsizetype i) const { return spacesEnd(p_, n_, i); }

    // The elements of p_[from, to), spaced or together.
    QString elements(qsizetype from, qsizetype to) const {
        QString code;
        for (qsizetype i = from; i < to; ++i) {
            if (p_[i] != u' ') code += QChar(p_[i]);
        }
        return code;
    }

    bool knows(qsizetype from, qsizetype to, qsizetype length, std::size_t number) const {
        // `number` is built in the same way as indexOf() builds its index. In a long code its
        // leading bits can be shifted out, so beyond the table length the elements themselves are
        // looked up.
        if (length <= Alphabet::TableLength) return alphabet_.readsNumbered(number);
        return alphabet_.reads(elements(from, to));
    }

    QString writtenCode(qsizetype from, qsizetype to) const {
        QString written;
        appendWrittenCode(elements(from, to), written);
        return written;
    }

    // Does not move copied_; replace() does that afterwards. Calling it twice without that would
    // write the same run twice.
    void flush(qsizetype to) {
        if (to > copied_) out_.append(QStringView(p_ + copied_, to - copied_));
    }

    // p_[from, to) reads as `text`, `gap` spaces (the character gap, or none), and `spaces` spaces
    // of the text.
    void replace(qsizetype from, qsizetype to, const QString& text, qsizetype spaces, int gap) {
        // Calls must come in line order with `from` not before copied_, as the untouched text up
        // to `from` goes out first.
        flush(from);
        out_ += text;
        for (int k = 0; k < gap; ++k) out_ += u' ';
        for (qsizetype k = 0; k < spaces; ++k) out_ += kWordSpace;
        copied_ = to;
    }

    // The reader owns none of these: it lives for one line and must not outlast the line, the
    // alphabet or the output.
    const char16_t* p_;
    qsizetype n_;
    const Alphabet& alphabet_;
    QString& out_;
    qsizetype copied_ = 0;  // p_[copied_, ...) has not been handed on yet
};

}  // namespace

// The function holds the alphabet itself, so it may outlive this Reading. The alphabet must not be
// null, which Alphabet::of() can return.
LineConversion Reading::lines() const {
    const LineConversion general = generalLines();
    return [general, alphabet = alphabet_](QStringView line, QString& out) {
        bool compact = false;
        if (!PlainLineReader::isPlain(line, compact)) return general(line, out);
        PlainLineReader reader(line, *alphabet, out);
        if (compact) {
            reader.readCompact();
        } else {
            reader.readSpaced();
        }
    };
}

LineConversion Reading::generalLines() const {
    auto parser = std::make_shared<LineParser>();
    return [parser, alphabet = alphabet_](QStringView line, QString& out) {
        // Each line is judged by itself; one with no sign of either layout is taken as spaced.
        parser->parse(line, Layout::Spaced);
        for (const Item& item : parser->items()) {
            switch (item.kind) {
            case Item::Letter:
                if (alphabet->reads(parser->text(item))) {
                    appendSpacedCode(parser->text(item), out);
                } else {
                    appendWrittenCode(parser->text(item), out);
                }
                break;
            case Item::Literal:
                // Unlike in writeSpaced(), other text gets no character gap here.
                out += parser->text(item);
                break;
            case Item::Space:
                out += kWordSpace;
                break;
            }
        }
    };
}

namespace {

// Reads the tokens of a plain line; see Reading::tokens().
class LineTokens {
public:
    LineTokens(QStringView line, const Alphabet& alphabet, std::vector<uint16_t>& tokens)
        : p_(line.utf16()), n_(line.size()), alphabet_(alphabet), tokens_(tokens) {}

    bool read() {
        tokens_.clear();
        bool together = false, separators = false, spacedGap = false;
        if (!survey(together, separators, spacedGap)) return false;
        // The way LineParser tells the forms apart.
        if (together || (separators && !spacedGap)) return readCompact();
        return !separators && readSpaced();
    }

private:
    static bool isElement(char16_t c) { return c == kDot || c == kDash; }

    // False when the line holds anything but elements, spaces and separators.
    bool survey(bool& together, bool& separators, bool& spacedGap) const {
        bool afterElement = false;
        qsizetype gap = 0;        // spaces since the last element or separator
        bool gapAfterElement = false;
        for (qsizetype i = 0; i < n_; ++i) {
            const char16_t c = p_[i];
            if (isElement(c)) {
                if (afterElement) together = true;
                if (gapAfterElement && gap >= 2) spacedGap = true;
                afterElement = true;
                gap = 0;
                gapAfterElement = false;
            } else if (c == u' ') {
                if (afterElement) gapAfterElement = true;
                afterElement = false;
                ++gap;
            } else if (isSeparator(c)) {
                separators = true;
                afterElement = gapAfterElement = false;
                gap = 0;
            } else {
                return false;
            }
        }
        return true;
    }

    bool readCompact() {
        enum class Before { Nothing, Letter, Separator } before = Before::Nothing;
        qsizetype gap = 0;
        for (qsizetype i = 0; i < n_;) {
            const char16_t c = p_[i];
            if (c == u' ') {
                ++gap;
                ++i;
            } else if (isSeparator(c)) {
                tokens_.push_back(Reading::kWordSpaceToken);
                before = Before::Separator;
                gap = 0;
                ++i;
            } else {
                if (before == Before::Letter && gap >= 2) tokens_.push_back(Reading::kWordSpaceToken);
                std::size_t number = 1;
                const qsizetype start = i;
                for (; i < n_ && isElement(p_[i]); ++i) number = (number << 1) | (p_[i] == kDash ? 1 : 0);
                if (!add(i - start, number)) return false;
                before = Before::Letter;
                gap = 0;
            }
        }
        return true;
    }

    bool readSpaced() {
        qsizetype i = spacesFrom(0);
        addWordSpaces((i + 2) / 4);
        while (i < n_) {
            const auto [number, length] = readSpacedCode(p_, n_, i);
            const qsizetype gapStart = i;
            i = spacesFrom(i);
            if (!add(length, number)) return false;
            addWordSpaces(i > gapStart ? (i - gapStart - 1) / 4 : 0);
        }
        return true;
    }

    qsizetype spacesFrom(qsizetype i) const { return spacesEnd(p_, n_, i); }

    bool add(qsizetype length, std::size_t number) {
        if (length > Alphabet::TableLength || !alphabet_.readsNumbered(number)) return false;
        tokens_.push_back(uint16_t(number));
        return true;
    }

    void addWordSpaces(qsizetype count) { tokens_.insert(tokens_.end(), std::size_t(count), Reading::kWordSpaceToken); }

    const char16_t* p_;
    qsizetype n_;
    const Alphabet& alphabet_;
    std::vector<uint16_t>& tokens_;
};

}  // namespace

bool Reading::tokens(QStringView line, std::vector<uint16_t>& tokens) const {
    return LineTokens(line, *alphabet_, tokens).read();
}

void Reading::appendTokenText(uint16_t token, QString& out) {
    if (token == kWordSpaceToken) {
        out += kWordSpace;
        return;
    }
    char16_t elements[Alphabet::TableLength];
    qsizetype length = 0;
    for (uint16_t rest = token; rest > 1; rest >>= 1) elements[length++] = (rest & 1) ? kDash : kDot;
    std::reverse(elements, elements + length);
    appendSpacedCode(QStringView(elements, length), out);
}

bool Reading::readsInPieces(QStringView line) {
    bool afterElement = false;
    for (const QChar ch : line) {
        const char16_t c = ch.unicode();
        const bool element = c == kDot || c == kDash;
        if ((!element && c != u' ') || (element && afterElement)) return false;
        afterElement = element;
    }
    return true;
}

// Parses with the same layout as the conversion, so a code reported here is one that the
// conversion would write in angle brackets.
LineCheck Reading::check() const {
    auto parser = std::make_shared<LineParser>();
    return [parser, alphabet = alphabet_, forms = writtenForms_](QStringView line) -> std::optional<Unknown> {
        parser->parse(line, Layout::Spaced);
        for (const Item& item : parser->items()) {
            const QStringView text = parser->text(item);
            if (item.kind == Item::Letter && !alphabet->reads(text)) {
                return Unknown{Unknown::Kind::Code, 0, text.toString()};
            }
            if (item.kind != Item::Literal) continue;
            // Other text is read only where it is made of written forms that a pass reads.
            qsizetype at = 0;
            while (at < text.size()) {
                // The first form in list order that fits is taken, even if a longer one comes
                // later, and there is no going back to try another.
                const auto form = std::find_if(forms.begin(), forms.end(),
                                               [&](const QString& f) { return text.mid(at).startsWith(f); });
                if (form == forms.end()) {
                    return Unknown{Unknown::Kind::Character, 0, text.mid(at, characterEnd(text, at) - at).toString()};
                }
                at += form->size();
            }
        }
        return std::nullopt;
    };
}

// --- Writing ---------------------------------------------------------------------------------

LineConversion Writing::lines() const {
    // The compact layout below starts from this same spaced output and converts it further.
    if (layout_ == Layout::Spaced) return writeOut;
    auto parser = std::make_shared<LineParser>();
    // Kept outside the call so that its storage can be reused. The parser's items point into it,
    // so it must stay unchanged until writeCompact() is done.
    auto spaced = std::make_shared<QString>();
    return [parser, spaced](QStringView line, QString& out) {
        spaced->clear();
        writeOut(line, *spaced);
        parser->parse(*spaced, Layout::Spaced);
        writeCompact(*parser, out);
    };
}

// Follows the branches of writeOut(): the signs and written codes handled there are accepted, and
// whatever would merely be copied with a gap is reported as unknown.
LineCheck Writing::check() {
    return [](QStringView line) -> std::optional<Unknown> {
        for (qsizetype i = 0; i < line.size();) {
            const char16_t c = line[i].unicode();
            if (c == kDot || c == kDash || c == u' ') {
                ++i;
            } else if (const qsizetype end = writtenCodeEnd(line, i); end >= 0) {
                i = end + 1;
            } else {
                return Unknown{Unknown::Kind::Character, 0, line.mid(i, characterEnd(line, i) - i).toString()};
            }
        }
        return std::nullopt;
    };
}

// --- The two forms ---------------------------------------------------------------------------

LineConversion compactLines(Layout ambiguousAs) {
    auto parser = std::make_shared<LineParser>();
    return [parser, ambiguousAs](QStringView line, QString& out) {
        parser->parse(line, ambiguousAs);
        writeCompact(*parser, out);
    };
}

LineConversion spacedLines(Layout ambiguousAs) {
    auto parser = std::make_shared<LineParser>();
    return [parser, ambiguousAs](QStringView line, QString& out) {
        parser->parse(line, ambiguousAs);
        writeSpaced(*parser, out);
    };
}

// Turns the spaces of gaps that are not word gaps into no-break spaces, so a line can wrap only
// between words. One character replaces one character, so the length and all positions stay the
// same.
QString breakAtWordGapsOnly(QStringView morse, Layout ambiguousAs) {
    auto parser = std::make_shared<LineParser>();
    return convertLines(morse, [parser, ambiguousAs](QStringView line, QString& out) {
        parser->parse(line, ambiguousAs);
        // Gap positions count from the start of the line, so they are shifted by where this line
        // begins in the output.
        const qsizetype at = out.size();
        out += line;
        parser->forEachGap([&](qsizetype from, qsizetype length, bool wordGap) {
            if (wordGap) return;
            for (qsizetype i = from; i < from + length; ++i) out[at + i] = QChar(u'\u00A0');
        });
    });
}

std::vector<LineStart> lineStarts(QStringView line, Layout ambiguousAs) {
    LineParser parser;
    parser.parse(line, ambiguousAs);
    return parser.lineStarts();
}

// Takes back what breakAtWordGapsOnly() did, but also turns no-break spaces that were in the text
// before into plain ones.
QString plainSpaces(QStringView text) {
    QString plain = text.toString();
    plain.replace(QChar(u'\u00A0'), QChar(u' '));
    return plain;
}

// The layout is decided line by line, so a text may mix both; `ambiguousAs` settles just the lines
// that show neither.
QString compactForm(QStringView morse, Layout ambiguousAs) { return convertLines(morse, compactLines(ambiguousAs)); }

QString spacedForm(QStringView morse, Layout ambiguousAs) { return convertLines(morse, spacedLines(ambiguousAs)); }

}  // namespace morse

}  // namespace engine
