// Reading Morse notation into timed symbols.
#include "sound/MorseNotation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

using sound::MorseForm;
using sound::MorseReader;
using sound::MorseSymbol;

namespace {

// finish() has to follow the last read(): a gap still open where the text ends could go on in a
// next piece, so its length is settled only then.
std::vector<MorseSymbol> read(const QString& text, MorseForm form) {
    std::vector<MorseSymbol> symbols;
    MorseReader reader(form);
    const MorseReader::Emit add = [&](const MorseSymbol& s) { symbols.push_back(s); };
    reader.read(text, add);
    reader.finish(add);
    return symbols;
}

// The symbols written short: "." dot, "-" dash, "^" element gap, "_N" N spacing units.
QString shorthand(const std::vector<MorseSymbol>& symbols) {
    // Positions are left out of the shorthand, so the tests that care about them compare them
    // separately.
    QStringList parts;
    for (const MorseSymbol& s : symbols) {
        switch (s.kind) {
        case MorseSymbol::Kind::Dot: parts << "."; break;
        case MorseSymbol::Kind::Dash: parts << "-"; break;
        case MorseSymbol::Kind::ElementGap: parts << "^"; break;
        case MorseSymbol::Kind::Spacing: parts << QStringLiteral("_%1").arg(s.units); break;
        }
    }
    return parts.join(' ');
}

}  // namespace

TEST(MorseReader, TimesBothFormsWithTheirGapsGlyphsAndWhatIsNotMorse) {
    struct Case {
        const char* name;
        QString text;
        MorseForm form;
        QString expected;
    };
    const Case cases[] = {
        // The dictionaries' output for "HI T": every space a unit of key-up.
        {"spaced", ". . . .   . .       -   ", MorseForm::Spaced, ". ^ . ^ . ^ . _3 . ^ . _7 - _3"},
        {"spaced, a double space of text", ".   " + QString(8, ' ') + "-", MorseForm::Spaced, ". _11 -"},
        {"spaced, a line break is a word gap", ". .   \n- -   ", MorseForm::Spaced, ". ^ . _7 - ^ - _3"},
        {"spaced, CR LF and a long run of spaces", ".\r\n" + QString(20, ' ') + "-", MorseForm::Spaced, ". _20 -"},
        {"compact", ".... .. / - ....", MorseForm::Compact, ". ^ . ^ . ^ . _3 . ^ . _7 - _3 . ^ . ^ . ^ ."},
        {"compact, words by spaces or |", "..  -|.", MorseForm::Compact, ". ^ . _7 - _7 ."},
        {"glyphs", QString::fromUtf8("·•∙ −–—_"), MorseForm::Compact, ". ^ . ^ . _3 - ^ - ^ - ^ -"},
        // A run of blocks is one element: one block a dot, more a dash.
        {"blocks, with the spaced form's gaps", QString::fromUtf8("▄ ▄▄▄   ▄▄▄       ▄▄ ▄   "), MorseForm::Spaced,
         ". ^ - _3 - _7 - ^ . _3"},
        {"blocks at the end", QString::fromUtf8("▄ ▄▄▄"), MorseForm::Spaced, ". ^ -"},
        // Text and written forms are skipped and only separate.
        {"a prosign's written form", ". <AR> -", MorseForm::Spaced, ". _3 -"},
        {"text between", ".abc-", MorseForm::Spaced, ". _3 -"},
        {"text with more spaces", ". x" + QString(9, ' ') + "-", MorseForm::Spaced, ". _10 -"},
        {"a written form of glyphs sounds as its code", QString::fromUtf8("‹·–·–·–>"), MorseForm::Spaced,
         "_3 . ^ - ^ . ^ - ^ . ^ - _3"},
        {"silence before and after, as written", "  .  ", MorseForm::Spaced, "_2 . _2"},
        {"only text", "HELLO", MorseForm::Spaced, "_3"},
        {"nothing", "", MorseForm::Compact, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shorthand(read(c.text, c.form)), c.expected) << c.name;
    }
}

TEST(MorseReader, PositionsAreTheIndicesOfTheElementsAndOfTheGapsFirstCharacters) {
    const QString text = QStringLiteral("x.  -.");
    const std::vector<MorseSymbol> symbols = read(text, MorseForm::Spaced);
    // gap "x" at 0, dot at 1, gap "  " at 2, dash at 4, element gap (nothing between) at 5, dot at 5
    std::vector<qsizetype> positions;
    for (const MorseSymbol& s : symbols) positions.push_back(s.position);
    EXPECT_EQ(positions, (std::vector<qsizetype>{0, 1, 2, 4, 5, 5}));

    // The second argument is the index of the first character, for a reader that starts inside a
    // longer text. No finish() is needed to get these three symbols: the text ends in an element,
    // which closes the gap before it.
    MorseReader offset(MorseForm::Spaced, 100);
    std::vector<qsizetype> shifted;
    offset.read(QStringLiteral(". -"), [&](const MorseSymbol& s) { shifted.push_back(s.position); });
    EXPECT_EQ(shifted, (std::vector<qsizetype>{100, 101, 102}));
}

TEST(MorseReader, PiecesCutAnywhereReadAsTheWholeText) {
    const QString text =
        QString::fromUtf8(". . . .   . .       -  x |\r\n ‹·–> ... --- ... ▄▄▄ ▄   ▄▄▄.▄") + QString(30, ' ');
    for (const MorseForm form : {MorseForm::Spaced, MorseForm::Compact}) {
        const std::vector<MorseSymbol> whole = read(text, form);
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            std::vector<MorseSymbol> pieces;
            MorseReader reader(form);
            const MorseReader::Emit add = [&](const MorseSymbol& s) { pieces.push_back(s); };
            reader.read(QStringView(text).first(cut), add);
            reader.read(QStringView(text).sliced(cut), add);
            reader.finish(add);
            ASSERT_EQ(shorthand(pieces), shorthand(whole)) << "cut at " << cut;
            for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(pieces[i].position, whole[i].position);
        }
    }
}

TEST(MorseFormDetector, TakesATextForCompactOnlyWhenElementsAreWrittenTogether) {
    struct Case {
        QString text;
        MorseForm expected;
    };
    const Case cases[] = {
        {". . . .   . .   ", MorseForm::Spaced},
        {". - . - . -   ", MorseForm::Spaced},
        {".... ..", MorseForm::Compact},
        {"- .", MorseForm::Spaced},  // one way to read it: N
        {QString::fromUtf8(". . .   ‹·–·–·–>   - - -"), MorseForm::Spaced},
        {QString::fromUtf8("·– –···"), MorseForm::Compact},
        {QString::fromUtf8("▄ ▄ ▄   ▄▄▄ ▄▄▄ ▄▄▄   ▄ ▄ ▄"), MorseForm::Spaced},  // runs of blocks are elements
        {QString::fromUtf8("▄ ▄▄▄.▄"), MorseForm::Compact},
        {"", MorseForm::Spaced},
    };
    for (const Case& c : cases) EXPECT_EQ(sound::MorseFormDetector::detect(c.text), c.expected) << c.text.toStdString();
}

namespace sound {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// TextSpan. A failed comparison then prints as 0..5 instead of raw bytes.
void PrintTo(const TextSpan& span, std::ostream* out) { *out << span.from << ".." << span.to; }
}  // namespace sound

// What the window highlights while an element sounds: the whole character it belongs to.
TEST(MorseCharacterAt, SpansTheElementsSoundedTogether) {
    struct Case {
        const char* name;
        QString text;
        MorseForm form;
        qsizetype position;
        sound::TextSpan expected;
    };
    const Case cases[] = {
        {"spaced, first element", ". . .   - - -", MorseForm::Spaced, 0, {0, 5}},
        {"spaced, last element", ". . .   - - -", MorseForm::Spaced, 12, {8, 13}},
        {"spaced, a prosign runs together", ". . . - . -   .", MorseForm::Spaced, 6, {0, 11}},
        {"spaced, a line break ends the character", ". .\n. .", MorseForm::Spaced, 4, {4, 7}},
        {"spaced, letters between", ".x.", MorseForm::Spaced, 0, {0, 1}},
        {"compact, one space between characters", "... ---", MorseForm::Compact, 5, {4, 7}},
        {"compact, one-element characters", ". -", MorseForm::Compact, 2, {2, 3}},
        {"written form", QString::fromUtf8("‹·–·> ."), MorseForm::Spaced, 2, {1, 4}},
        {"blocks", QString::fromUtf8("▄ ▄▄▄   ▄"), MorseForm::Spaced, 3, {0, 5}},
        {"not an element", ". .   -", MorseForm::Spaced, 4, {4, 4}},
        {"past the end", ".", MorseForm::Spaced, 5, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sound::morseCharacterAt(c.text, c.position, c.form), c.expected);
    }
}

// What the status bar shows of the character sounding.
TEST(MorseElements, WritesEveryFormAsDotsAndDashes) {
    EXPECT_EQ(sound::elementsOf(u"- . - ."), "-.-.");
    EXPECT_EQ(sound::elementsOf(QString::fromUtf8("·–")), ".-");
    EXPECT_EQ(sound::elementsOf(QString::fromUtf8("▄▄▄ ▄ ▄▄ ▄")), "-.-.");
}
