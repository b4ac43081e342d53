#include "practice/CopyScore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using practice::AlignedPair;
using practice::scoreCopy;

namespace {

struct CopyCase {
    const char* what;
    const char* sent;
    const char* typed;
    int right, missed, wrong, inserted;
    const char* confusions;  // "sent>typed*count", most frequent first
};

QString confusionsOf(const practice::CopyScore& score) {
    QStringList parts;
    for (const auto& c : score.confusions) parts << QString("%1>%2*%3").arg(c.sent).arg(c.typed).arg(c.count);
    return parts.join(u' ');
}

}  // namespace

TEST(CopyScoreTest, AnswersAlignedWithWhatWasSent) {
    const CopyCase cases[] = {
        {"all right", "KMRSU KMRSU", "KMRSU KMRSU", 10, 0, 0, 0, ""},
        {"letter case and blanks do not count", "km  r\n", " KM R", 3, 0, 0, 0, ""},
        {"an empty answer misses everything", "KMR SU", "", 0, 5, 0, 0, ""},
        {"a dropped character", "KMRS", "KRS", 3, 1, 0, 0, ""},
        {"a dropped character keeps the next group in step", "KMRSU KMRSU", "KMRS KMRSU", 9, 1, 0, 0, ""},
        {"an added character", "KMR", "KMMR", 3, 0, 0, 1, ""},
        {"a longer answer", "KM", "KMRSU", 2, 0, 0, 3, ""},
        {"an answer where nothing was sent", "", "KM", 0, 0, 0, 2, ""},
        {"a character taken for another", "KMR", "KSR", 2, 0, 1, 0, "M>S*1"},
        {"a swap is two characters taken for each other", "KM", "MK", 0, 0, 2, 0, "K>M*1 M>K*1"},
        {"confusions counted, the most frequent first", "MKKK", "SRRR", 0, 0, 4, 0, "K>R*3 M>S*1"},
        {"wrong, missed and added at once", "KMRSU", "KNSUA", 3, 1, 1, 1, "M>N*1"},
        {"a character typed over a blank is added", "KM RS", "KMXRS", 4, 0, 0, 1, ""},
        {"Cyrillic, in either case", "ЖЩЯ", "жщь", 2, 0, 1, 0, "Я>Ь*1"},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto score = scoreCopy(QString::fromUtf8(c.sent), QString::fromUtf8(c.typed));
        EXPECT_EQ(score.right, c.right);
        EXPECT_EQ(score.missed, c.missed);
        EXPECT_EQ(score.wrong, c.wrong);
        EXPECT_EQ(score.inserted, c.inserted);
        EXPECT_EQ(score.sent, c.right + c.missed + c.wrong) << "every sent character is right, missed or wrong";
        EXPECT_EQ(confusionsOf(score), QString::fromUtf8(c.confusions));
    }
}

TEST(CopyScoreTest, TheAlignmentPairsEachSentCharacterWithWhatWasTypedForIt) {
    const auto score = scoreCopy("KMRS", "KXS");
    const QList<AlignedPair> expected{{u'K', u'K'}, {u'M', u'X'}, {u'R', QChar()}, {u'S', u'S'}};
    EXPECT_EQ(score.alignment, expected);
    EXPECT_DOUBLE_EQ(score.fraction(), 0.5);
    EXPECT_DOUBLE_EQ(scoreCopy("", "").fraction(), 1.0) << "nothing sent, nothing to miss";
}

TEST(CopyScoreTest, PaperCopyScoresTheErrorsTheUserCounted) {
    EXPECT_DOUBLE_EQ(practice::paperCopyFraction(50, 0), 1.0);
    EXPECT_DOUBLE_EQ(practice::paperCopyFraction(50, 5), 0.9);
    EXPECT_DOUBLE_EQ(practice::paperCopyFraction(50, 80), 0.0) << "more errors than characters";
    EXPECT_DOUBLE_EQ(practice::paperCopyFraction(50, -3), 1.0) << "a negative count is none";
    EXPECT_DOUBLE_EQ(practice::paperCopyFraction(0, 2), 1.0);
}

// The time from each sent character's end to the key typed for it: for the characters typed for
// one, right or wrong, blanks and added or missed characters aside.
TEST(CopyScoreTest, ResponseTimesPairTheTypedKeysWithTheEndsOfWhatTheyCopy) {
    const struct {
        const char* sent;
        const char* typed;
        QList<double> typedAt;
        QList<practice::ResponseTime> times;
    } cases[] = {
        {"KM MK", "km mk", {150, 300, 500, 800}, {{'K', 50}, {'M', 100}, {'M', 100}, {'K', 300}}},
        {"KM MK", "KMK", {150, 300, 900}, {{'K', 50}, {'M', 100}, {'K', 400}}},  // a missed M
        {"KM", "KXM", {150, 200, 260}, {{'K', 50}, {'M', 60}}},                   // an added X
        {"KM", "KN", {150, 290}, {{'K', 50}, {'M', 90}}},                          // wrong, still timed
        {"KM", "", {}, {}},
        {"KM", "KM", {150}, {{'K', 50}}},  // a time missing
    };
    const QList<double> ends{100, 200, 400, 500};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sent) + " / " + c.typed);
        EXPECT_EQ(practice::responseTimes(practice::scoreCopy(c.sent, c.typed), ends, c.typedAt), c.times);
    }
    const auto slowest = practice::slowestFirst({{'K', 50}, {'M', 100}, {'M', 200}, {'K', 70}});
    ASSERT_EQ(slowest.size(), 2);
    EXPECT_EQ(slowest[0].character, u'M');
    EXPECT_DOUBLE_EQ(slowest[0].meanMs, 150);
    EXPECT_EQ(slowest[1].count, 2);
    EXPECT_DOUBLE_EQ(slowest[1].meanMs, 60);
}
