// What a screen reader is told of text the program writes by itself.
#include "platform/ui/Announcement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Written {
    const char* text;
    QStringList words;  // ended by a gap
    qsizetype end;      // where the open rest starts
};

const Written kWritten[] = {
    {"CQ", {}, 0},  // its gap not yet keyed: the letter may still change
    {"CQ ", {"CQ"}, 3},
    {"CQ DE", {"CQ"}, 3},
    {" T", {}, 1},  // the gap before a new word tells nothing
    {"A       B ", {"A", "B"}, 10},
    {"73\nSK", {"73"}, 3},
    {"  \n", {}, 3},
    {"", {}, 0},
};

}  // namespace

TEST(CompletedWords, TellsTheWordsAGapHasEndedAndWhereTheOpenRestStarts) {
    for (const Written& w : kWritten) {
        SCOPED_TRACE(w.text);
        const ui::CompletedWords completed = ui::completedWords(QString::fromUtf8(w.text));
        EXPECT_EQ(completed.words, w.words);
        EXPECT_EQ(completed.end, w.end);
    }
}

TEST(SpokenLines, KeepsLinesThatHoldTextInEveryKindOfLineEnd) {
    EXPECT_EQ(ui::spokenLines(QStringLiteral("CQ CQ\r\n\r\n  DE RA3 \rK\n")), QStringList({"CQ CQ", "DE RA3", "K"}));
    EXPECT_EQ(ui::spokenLines(QStringLiteral("A") + QChar(0x2029) + QStringLiteral("B")), QStringList({"A", "B"}));
    EXPECT_TRUE(ui::spokenLines(QStringLiteral(" \n\t")).isEmpty());
}
