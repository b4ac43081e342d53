#include "practice/CallsignDrill.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using practice::CallsignDrill;
using practice::DrillScore;
using practice::DrillScores;

TEST(CallsignDrillTest, TheSpeedRisesAfterARightCallAndFallsAfterAMissAndRightCallsScore) {
    CallsignDrill drill({20, 6, 2, 9});
    const CallsignDrill again({20, 6, 2, 9});
    EXPECT_EQ(drill.call(), again.call()) << "the same seed, the same calls";
    // Right, right (typed in lower case with blanks), wrong, empty, right, right.
    struct Step {
        bool right;
        int speedBefore;
    };
    const Step steps[] = {{true, 20}, {true, 22}, {false, 24}, {false, 22}, {true, 20}, {true, 22}};
    int score = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drill.number(), i + 1);
        EXPECT_EQ(drill.speed(), steps[i].speedBefore);
        const QString call = drill.call();
        ASSERT_FALSE(call.isEmpty());
        const QString typed = !steps[i].right ? (i == 3 ? QString() : call + "X") : i == 1 ? "  " + call.toLower() + " " : call;
        const auto answer = drill.answer(typed);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->sent, call);
        EXPECT_EQ(answer->right, steps[i].right);
        EXPECT_EQ(answer->speed, steps[i].speedBefore);
        EXPECT_EQ(answer->points, steps[i].right ? int(call.size()) * steps[i].speedBefore : 0);
        score += answer->points;
    }
    EXPECT_TRUE(drill.finished());
    EXPECT_TRUE(drill.call().isEmpty());
    EXPECT_FALSE(drill.answer("K1ABC"));
    EXPECT_EQ(drill.score(), score);
    EXPECT_EQ(drill.right(), 4);
    EXPECT_EQ(drill.topSpeed(), 24);
    EXPECT_EQ(drill.speed(), 24);

    CallsignDrill slow({6, 3, 2, 1});
    slow.answer("");
    slow.answer("");
    EXPECT_EQ(slow.speed(), practice::DrillOptions::MinWpm) << "never below the slowest speed";
}

TEST(CallsignDrillTest, TheScoreListKeepsTheBestFirstInItsFileAndADamagedFileIsKeptAside) {
    const testing_support::TempDir folder;
    const QString path = folder.file("data/callsign-drill.json");
    DrillScores scores(path);
    ASSERT_EQ(scores.load(), DrillScores::Problem::None) << "no file yet: an empty list";
    const QDateTime when = QDateTime::fromString("2027-01-03T12:00:00.000Z", Qt::ISODateWithMs);
    DrillScores::Problem problem;
    EXPECT_EQ(scores.add({when, 500, 10, 25, 20, 30}, problem), 0);
    EXPECT_EQ(problem, DrillScores::Problem::None);
    EXPECT_EQ(scores.add({when.addSecs(60), 900, 15, 25, 20, 36}, problem), 0);
    EXPECT_EQ(scores.add({when.addSecs(120), 500, 11, 25, 22, 30}, problem), 2) << "an equal score after the older";
    EXPECT_EQ(QDir(folder.file("data")).entryList(QDir::Files | QDir::Hidden), QStringList{"callsign-drill.json"});

    DrillScores read(path);
    ASSERT_EQ(read.load(), DrillScores::Problem::None);
    ASSERT_EQ(read.scores().size(), 3);
    EXPECT_EQ(read.scores(), scores.scores());
    EXPECT_EQ(read.scores()[0].score, 900);
    EXPECT_EQ(read.scores()[2].right, 11);

    for (int i = 0; i < DrillScores::KeptScores; ++i) read.add({when, 1000 + i, 1, 25, 20, 20}, problem);
    EXPECT_EQ(read.scores().size(), DrillScores::KeptScores);
    EXPECT_EQ(read.add({when, 1, 0, 25, 20, 20}, problem), -1) << "below the kept ones";

    folder.write("data/callsign-drill.json", "not a score list");
    DrillScores damaged(path);
    EXPECT_EQ(damaged.load(), DrillScores::Problem::Damaged);
    EXPECT_EQ(testing_support::readAll(path), "not a score list") << "left alone until the next drill";
    damaged.add({when, 10, 1, 25, 20, 20}, problem);
    EXPECT_EQ(problem, DrillScores::Problem::None);
    ASSERT_FALSE(damaged.keptAside().isEmpty());
    EXPECT_EQ(testing_support::readAll(damaged.keptAside()), "not a score list");
    DrillScores fresh(path);
    ASSERT_EQ(fresh.load(), DrillScores::Problem::None);
    EXPECT_EQ(fresh.scores().size(), 1);
}
