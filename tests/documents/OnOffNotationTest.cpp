#include "documents/Document.h"
#include "documents/OnOffNotation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using documents::decodeOnOff;
using documents::encodeOnOff;

namespace {

struct Case {
    QString from;
    QString to;
};

QString spaces(int n) { return QString(n, u' '); }

}  // namespace

TEST(OnOffNotation, Encodes) {
    const Case cases[] = {
        // a dot, one space, a dash, three spaces, a dash
        {". -   -", "1 111000111"},
        {".  .", "1  1"},         // single spaces and pairs of spaces stay
        {spaces(8), "0000000 "},  // seven spaces go first
        {"A\r\n.", "A\r\n1"},     // letters and line breaks stay
    };
    for (const Case& c : cases) EXPECT_EQ(encodeOnOff(c.from), c.to) << c.from.toStdString();
}

TEST(OnOffNotation, Decodes) {
    const Case cases[] = {
        {"1 111000111", ". -   -"},
        {"10111", ".-"},  // a one-unit gap written as "0" is dropped
        {"1111", "-."},   // a dot written right before a dash opens as a dash and a dot
        {QString(14, u'0'), spaces(7)},
        {"0000000000 ", spaces(11)},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeOnOff(c.from), c.to) << c.from.toStdString();
}

// A plain text under an on/off name is told apart from the notation: letters and digits other
// than 0 and 1 are text, unless the whole is what the notation writes (letters a dictionary did
// not convert stand between gaps).
TEST(OnOffNotation, TellsTheNotationFromPlainText) {
    const struct {
        QString text;
        bool onOff;
    } cases[] = {
        {"1 111000111\r\n1", true},
        {"10111", true},  // written elsewhere, with one-unit gaps
        {"", true},
        {encodeOnOff("- . .   . -       E   N   D  \n"), true},
        {"ROOM 101 IN 2010", false},
        {"ROOM 101", false},
        {"101 2010", false},
        {QStringLiteral("съела ёжика"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(documents::isOnOffNotation(c.text), c.onOff) << c.text.toStdString();
}

// A pane in the compact form keeps the timing of the spaced form, and reads back in either form.
TEST(OnOffNotation, CompactMorseKeepsItsTiming) {
    const QString spaced = ". . . .   . .       -   . . . .   .   . - .   .   \r\n.   -   ";
    const QString compact = ".... .. / - .... . .-. .\r\n. -";
    EXPECT_EQ(encodeOnOff(compact, engine::morse::Layout::Compact), encodeOnOff(spaced));
    EXPECT_EQ(encodeOnOff(spaced, engine::morse::Layout::Spaced), encodeOnOff(spaced));
    EXPECT_EQ(decodeOnOff(encodeOnOff(compact, engine::morse::Layout::Compact), engine::morse::Layout::Compact), compact)
        << "the line \". -\" of the compact pane is two characters, E and T";
    EXPECT_EQ(decodeOnOff(encodeOnOff(spaced), engine::morse::Layout::Spaced), spaced);

    testing_support::TempDir dir;
    const QString path = dir.file("hi.mrc");
    documents::Document document;
    ASSERT_TRUE(document.saveAs(path, compact, {}, engine::morse::Layout::Compact).ok);
    EXPECT_EQ(documents::Document::open(path).text, QString(spaced).replace("\r\n", "\n"));
    EXPECT_EQ(documents::Document::open(path, {}, engine::morse::Layout::Compact).text, QString(compact).replace("\r\n", "\n"));
}
