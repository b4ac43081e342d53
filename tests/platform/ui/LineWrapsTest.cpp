#include "platform/ui/pane/LineWraps.h"
#include "PlacesAfterSpaces.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using ui::WrapPlace;
using ui::pane::BlockWraps;
using ui::pane::WrapRules;

namespace {

using pane_test::placesAfterSpaces;

// Characters one unit wide, "W" two, in lines ten units wide.
WrapRules rulesFor(const QString& text, bool withPlaces = true) {
    WrapRules rules;
    rules.width = 10;
    rules.advance = [](QChar c) { return c == u'W' ? 2.0 : 1.0; };
    if (withPlaces) rules.places = placesAfterSpaces;
    rules.text = [&text](qsizetype from, qsizetype length) { return text.mid(from, length); };
    return rules;
}

QStringList linesOf(const BlockWraps& wraps, const QString& text) {
    QStringList lines;
    for (int i = 0; i < wraps.lineCount(); ++i) {
        lines << text.mid(wraps.lineStart(i), wraps.lineEnd(i) - wraps.lineStart(i));
    }
    return lines;
}

std::vector<qsizetype> startsOf(const BlockWraps& wraps) {
    std::vector<qsizetype> starts;
    for (int i = 0; i < wraps.lineCount(); ++i) starts.push_back(wraps.lineStart(i));
    return starts;
}

}  // namespace

TEST(LineWrapsTest, LinesStartAtPlacesPreferredOnesFirstAndBreakWhereFullOnlyWithoutAPlace) {
    struct Case {
        const char* text;
        bool places;
        QStringList lines;
    } cases[] = {
        {"", true, {""}},
        {"abc def", true, {"abc def"}},
        // the preferred place (after two spaces) wins over the later plain one
        {"ab  cd e fgh ij", true, {"ab  ", "cd e fgh ", "ij"}},
        // spaces at a line's end hang past it instead of starting the next line
        {"abcdefgh     ij", true, {"abcdefgh     ", "ij"}},
        // a line holding no place breaks where it is full
        {"abcdefghijklmnopqrstu vw", true, {"abcdefghij", "klmnopqrst", "u vw"}},
        // wider characters fill a line sooner
        {"WWWWWWab", true, {"WWWWW", "Wab"}},
        {"ab cd ef gh ij", false, {"ab cd ef g", "h ij"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        BlockWraps wraps;
        wraps.wrapAll(rulesFor(text, c.places), text.size());
        EXPECT_EQ(linesOf(wraps, text), c.lines) << c.text;
    }
}

TEST(LineWrapsTest, FindsTheLineOfAPositionAndTheLinesWidths) {
    const QString text = QStringLiteral("abcd efgh ijkl mnop");
    BlockWraps wraps;
    wraps.wrapAll(rulesFor(text), text.size());
    ASSERT_EQ(linesOf(wraps, text), QStringList({"abcd efgh ", "ijkl mnop"}));
    EXPECT_EQ(wraps.lineOf(0), 0);
    EXPECT_EQ(wraps.lineOf(9), 0);
    EXPECT_EQ(wraps.lineOf(10), 1) << "where a line starts belongs to it";
    EXPECT_EQ(wraps.lineOf(text.size()), 1);
    EXPECT_EQ(wraps.lineWidth(0), 10);
    EXPECT_EQ(wraps.lineWidth(1), 9);
    EXPECT_EQ(wraps.width(), 10);
}

// Edits anywhere in a long paragraph (insertions, removals, replacements, at its start and
// end, of spaces that move places): wrapping again around each edit gives the lines wrapping
// the whole paragraph gives.
TEST(LineWrapsTest, WrappingAroundAnEditGivesTheLinesOfWrappingTheWhole) {
    QRandomGenerator random(32);
    const QString alphabet = QStringLiteral("ab  cW ");
    QString text;
    for (int i = 0; i < 20000; ++i) text += alphabet[random.bounded(int(alphabet.size()))];
    BlockWraps wraps;
    wraps.wrapAll(rulesFor(text), text.size());
    for (int edit = 0; edit < 400; ++edit) {
        const qsizetype from = edit % 7 == 0 ? 0 : edit % 7 == 1 ? text.size() : random.bounded(int(text.size()) + 1);
        const qsizetype removed = std::min<qsizetype>(random.bounded(edit % 3 == 0 ? 30 : 3), text.size() - from);
        QString inserted;
        for (int i = random.bounded(edit % 5 == 0 ? 40 : 3); i > 0; --i) inserted += alphabet[random.bounded(int(alphabet.size()))];
        text.replace(from, removed, inserted);
        wraps.edited(rulesFor(text), text.size(), from, removed, inserted.size());
        BlockWraps whole;
        whole.wrapAll(rulesFor(text), text.size());
        ASSERT_EQ(startsOf(wraps), startsOf(whole)) << "after edit " << edit << " at " << from;
        ASSERT_EQ(wraps.width(), whole.width());
    }
}

// Typing at the end of a paragraph of a million characters reads only the text around it.
TEST(LineWrapsTest, AnEditReadsOnlyTheTextAroundIt) {
    QString text;
    for (int i = 0; i < 100000; ++i) text += QStringLiteral("ab cd  ef ");
    BlockWraps wraps;
    wraps.wrapAll(rulesFor(text), text.size());
    qsizetype read = 0;
    WrapRules counting = rulesFor(text);
    counting.text = [&](qsizetype from, qsizetype length) {
        read += length;
        return text.mid(from, length);
    };
    for (const qsizetype at : {text.size(), text.size() / 2, qsizetype(0)}) {
        read = 0;
        text.insert(at, u'x');
        wraps.edited(counting, text.size(), at, 0, 1);
        EXPECT_LT(read, 20000) << "at " << at;
    }
    BlockWraps whole;
    whole.wrapAll(rulesFor(text), text.size());
    EXPECT_EQ(startsOf(wraps), startsOf(whole));
}
