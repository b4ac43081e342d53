#include "find/LiteralFind.h"
#include "find/RegExp.h"
#include "platform/ErrorInfo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes the matches as one string, so a failed row shows them all at once: \d+ on "AB12 345"
// gives "2:12 5:345". No matches give an empty string, which is how a row expects nothing to be
// found.
QString listed(const QList<find::Match>& matches) {
    QStringList parts;
    for (const find::Match& m : matches) parts.append(QStringLiteral("%1:%2").arg(m.position).arg(m.value));
    return parts.join(u' ');
}

struct PatternCase {
    const char* pattern;
    const char* text;
    const char* matches;  // "position:value" in order
};

class PatternSyntax : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternSyntax, MatchesAsTheFindDialogsUsersWriteIt) {
    const PatternCase& c = GetParam();
    find::RegExp re;
    re.pattern = QString::fromUtf8(c.pattern);
    re.global = true;
    EXPECT_EQ(listed(re.execute(QString::fromUtf8(c.text))), QString::fromUtf8(c.matches)) << c.pattern;
}

// An empty negated class takes any character, the line break too, while an empty class can match
// nothing. The dot stops at line breaks, so "A\nB" gives positions 0 and 2.
INSTANTIATE_TEST_SUITE_P(
    Classes, PatternSyntax,
    ::testing::Values(PatternCase{"\\D", "1A2", "1:A"}, PatternCase{"\\d+", "AB12 345", "2:12 5:345"},
                      PatternCase{"\\w+", "ЖУК BUG_1", "4:BUG_1"},  // ASCII word characters only
                      PatternCase{"[А-Я]+", "AБВ", "1:БВ"}, PatternCase{"[^]", "A\n", "0:A 1:\n"},
                      PatternCase{"A[]", "A", ""}, PatternCase{"[[]", "[", "0:["},
                      PatternCase{".", "A\nB", "0:A 2:B"}));

// Global does not move the ^ anchor: the second A of "AA" is not reported. For \BQ the Q at 3
// follows a space, which is a word boundary, so just the Q at 1 counts.
INSTANTIATE_TEST_SUITE_P(
    Anchors, PatternSyntax,
    ::testing::Values(PatternCase{"^A", "AA", "0:A"}, PatternCase{"A$", "AA", "1:A"},
                      PatternCase{"A$", "AA\n", ""},  // the end of the text, not before its last line break
                      PatternCase{"\\bCQ\\b", "CQ CQX", "0:CQ"}, PatternCase{"\\BQ", "CQ Q", "1:Q"}));

// The text of the \12 row also holds "AA2" at 0: taken as group 1 followed by the digit 2, the
// pattern would report that instead. Lookaheads are not part of the value, so A(?=B) gives "A" and
// not "AB".
INSTANTIATE_TEST_SUITE_P(
    GroupsAndReferences, PatternSyntax,
    ::testing::Values(PatternCase{"(A)\\1", "AAA", "0:AA"}, PatternCase{"(?:AB)+", "ABABX", "0:ABAB"},
                      PatternCase{"A(?=B)", "ACAB", "2:A"}, PatternCase{"A(?!B)", "ABAC", "2:A"},
                      PatternCase{"(A)\\12", "AA2A\n", "3:A\n"},  // no twelfth group: \12 is the octal code of LF
                      PatternCase{"\\101", "BA", "1:A"}));          // no groups: an octal code

// Escaped letters that stand for themselves in the users' syntax, though QRegularExpression
// gives them a meaning or refuses them; the find field's upper case makes them common.
INSTANTIATE_TEST_SUITE_P(
    EscapedLetters, PatternSyntax,
    ::testing::Values(PatternCase{"\\T", "TAB", "0:T"}, PatternCase{"\\N", "N\n", "0:N"},
                      PatternCase{"\\R", "\nR", "1:R"}, PatternCase{"\\QA", "QA", "0:QA"},
                      PatternCase{"\\A", "BA", "1:A"}, PatternCase{"\\Z", "Z", "0:Z"},
                      PatternCase{"\\X41", "X41", "0:X41"}, PatternCase{"\\x41", "A", "0:A"},
                      PatternCase{"\\u0416", "Ж", "0:Ж"}, PatternCase{"[\\B]", "B", "0:B"},
                      PatternCase{"\\л\\б", "л", ""}));  // the shorthand is expanded by the dialog

TEST(LetterShorthand, StandsForAnyLatinOrCyrillicLetterInBothCases) {
    for (const char* shorthand : {"\\л\\б+", "\\Л\\Б+"}) {
        find::RegExp re;
        re.pattern = find::expandLetterShorthand(QString::fromUtf8(shorthand));
        re.global = true;
        EXPECT_EQ(listed(re.execute(QStringLiteral("12 ЁЛКА-tree 7"))), QStringLiteral("3:ЁЛКА 8:tree")) << shorthand;
    }
}

struct ReplaceCase {
    const char* pattern;
    const char* text;
    const char* replacement;
    const char* result;
};

class Replacement : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(Replacement, ExpandsDollarReferencesAndRunsOnce) {
    const ReplaceCase& c = GetParam();
    find::RegExp re;
    re.pattern = QString::fromUtf8(c.pattern);
    re.global = true;
    EXPECT_EQ(re.replace(QString::fromUtf8(c.text), QString::fromUtf8(c.replacement)), QString::fromUtf8(c.result))
        << c.pattern << " / " << c.replacement;
}

// Inserted text is not searched again, or A replaced by AB would never end. A group that took no
// part gives empty text, unlike a group that does not exist. X* matches emptily at 0, 1 and 2 of
// "AB", hence three dashes.
INSTANTIATE_TEST_SUITE_P(
    Templates, Replacement,
    ::testing::Values(ReplaceCase{"A", "A", "AB", "AB"}, ReplaceCase{"A", "AXA", "B", "BXB"},
                      ReplaceCase{"(\\w)(\\d)", "A1 B2", "$2$1", "1A 2B"}, ReplaceCase{"\\d", "A1", "<$&>", "A<1>"},
                      ReplaceCase{"1", "A1B", "[$`|$']", "A[A|B]B"}, ReplaceCase{"A", "A", "$$1", "$1"},
                      ReplaceCase{"(A)", "A", "$3", "$3"},    // no third group: kept as typed
                      ReplaceCase{"(A)", "A", "$10", "A0"},   // group 1, then the digit 0
                      ReplaceCase{"(A)|(B)", "B", "[$1]", "[]"}, ReplaceCase{"X*", "AB", "-", "-A-B-"}));

TEST(RegExpObject, RefusesABrokenPatternWithTheComponentsError) {
    for (const char* pattern : {"(A", "A**", "[A", "\\"}) {
        find::RegExp re;
        re.pattern = QString::fromLatin1(pattern);
        try {
            re.execute(QStringLiteral("A"));
            ADD_FAILURE() << pattern << " was taken";
        } catch (const RaisedError& error) {
            EXPECT_EQ(error.info().number, errors::InvalidPattern);
            EXPECT_EQ(error.info().description, find::InvalidPatternDescription);
        }
        EXPECT_THROW(re.replace(QStringLiteral("A"), QStringLiteral("B")), RaisedError) << pattern;
    }
}

// The engine gives up on a pattern that backtracks without end: never "no match", and a search
// that ends in an empty match at the end of the text is no such case.
TEST(RegExpObject, SaysWhenThePatternIsTooComplexForTheEngine) {
    find::RegExp re;
    re.pattern = QStringLiteral("(A+)+B");
    const QString text = QString(40, u'A') + QStringLiteral("\nAB");
    for (const bool global : {true, false}) {
        re.global = global;
        try {
            re.execute(text);
            ADD_FAILURE() << "no error";
        } catch (const RaisedError& error) {
            EXPECT_EQ(error.info().number, errors::PatternTooComplex);
        }
    }
    EXPECT_THROW(re.test(text), RaisedError);
    EXPECT_THROW(re.replace(text, QStringLiteral("X")), RaisedError);
    re.global = true;
    EXPECT_EQ(re.replace(QStringLiteral("AAB AB"), QStringLiteral("X")), QStringLiteral("X X"));
    re.pattern = QStringLiteral("A*");
    EXPECT_EQ(listed(re.execute(QStringLiteral("BA"))), QStringLiteral("0: 1:A 2:"));
}

TEST(LiteralFind, FoldsYoOnlyWhenAskedAndKeepsTheTextsOwnLetters) {
    EXPECT_EQ(find::findLiteral(QStringLiteral("В ЁЛКЕ"), QStringLiteral("ЕЛКЕ"), true), 2);
    EXPECT_EQ(find::findLiteral(QStringLiteral("В ЁЛКЕ"), QStringLiteral("ЕЛКЕ"), false), -1);
    EXPECT_EQ(find::replaceLiteral(QStringLiteral("ЁЖ ЕЖ ЁЁ"), QStringLiteral("ЕЖ"), QStringLiteral("X"), true),
              QStringLiteral("X X ЁЁ"));
    EXPECT_EQ(find::replaceLiteral(QStringLiteral("ЁЖ ЕЖ"), QStringLiteral("ЕЖ"), QStringLiteral("X"), false),
              QStringLiteral("ЁЖ X"));
    EXPECT_EQ(find::replaceLiteral(QStringLiteral("AAA"), QStringLiteral("AA"), QStringLiteral("B"), false),
              QStringLiteral("BA"));
    // An opened document keeps its lower case; the Find box's capitals find it too.
    EXPECT_EQ(find::replaceLiteral(QStringLiteral("ёж и Еж"), QStringLiteral("ЕЖ"), QStringLiteral("X"), true),
              QStringLiteral("X и X"));
}

}  // namespace
