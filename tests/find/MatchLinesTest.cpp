#include "find/MatchLines.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace find;

namespace {

const MatchListWords Words{"Found:", "At ", ": ", "Nothing"};

// The list's text split into lines as its pane splits it (CR LF, a lone CR, LF, U+2029).
QStringList linesOf(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n|\u2029"));
    return text.split(breaks);
}

}  // namespace

// Every match's first line in the text is the line the double-click maps back to that match,
// also after matches whose text holds line breaks of each kind.
TEST(MatchLines, EachLineOfTheListLeadsToTheMatchWrittenThere) {
    const QList<Match> matches{{"AB", 0}, {"C\nD", 4}, {"E\r\nF\rG", 9}, {"H\u2029I", 20}, {"J", 30}};
    const QStringList lines = linesOf(matchListText(matches, Words));
    const QList<int> firstLines = firstLinesOf(matches);
    ASSERT_EQ(firstLines.size(), matches.size() + 1);
    EXPECT_EQ(lines[0], "Found:");
    EXPECT_EQ(matchOnLine(firstLines, 0), -1) << "the title";
    for (int i = 0; i < matches.size(); ++i) {
        const QString written = Words.before + QString::number(matches[i].position) + Words.between;
        EXPECT_TRUE(lines[firstLines[i]].startsWith(written)) << lines[firstLines[i]].toStdString();
        for (int line = firstLines[i]; line < firstLines[i + 1]; ++line) EXPECT_EQ(matchOnLine(firstLines, line), i);
    }
    EXPECT_EQ(lines.mid(firstLines.last()), QStringList{QString()}) << "the text ends with the last match's line";
    EXPECT_EQ(matchOnLine(firstLines, firstLines.last()), -1) << "past the end";
}

TEST(MatchLines, NoMatchIsTheNothingFoundTextAlone) {
    EXPECT_EQ(matchListText({}, Words), "Nothing");
    EXPECT_EQ(matchOnLine(firstLinesOf({}), 1), -1);
    EXPECT_EQ(matchOnLine({}, 0), -1);
}
