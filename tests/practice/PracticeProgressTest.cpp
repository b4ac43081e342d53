#include "practice/PracticeProgress.h"
#include "practice/PracticeText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using practice::Alphabet;
using practice::PracticeProgress;
using practice::PracticeRun;
using Problem = practice::PracticeProgress::Problem;

namespace {

PracticeRun copyRun(const QString& sent, const QString& typed, int lesson = 3) {
    const auto score = practice::scoreCopy(sent, typed);
    return {QDateTime(QDate(2027, 1, 3), QTime(15, 0), Qt::UTC), QStringLiteral("copy"), Alphabet::Latin,
            lesson, score.fraction(), practice::talliesOf(score)};
}

}  // namespace

TEST(PracticeProgressTest, RunsOrdersAndLessonsAreStoredInOneFileAndReadBack) {
    testing_support::TempDir dir;
    const QString path = dir.file("data/practice.json");
    PracticeProgress progress(path);
    ASSERT_EQ(progress.load(), Problem::None) << "no file yet is an empty progress";
    EXPECT_TRUE(progress.runs().isEmpty());
    EXPECT_EQ(progress.order(Alphabet::Russian), practice::standardOrder(Alphabet::Russian));
    EXPECT_EQ(progress.lesson(Alphabet::Latin), 1);

    EXPECT_TRUE(progress.setOrder(Alphabet::Latin, "emtaniosrh"));
    EXPECT_FALSE(progress.setOrder(Alphabet::Russian, "ЖЖ")) << "a refused order";
    progress.setLesson(Alphabet::Latin, 4);
    const PracticeRun first = copyRun("EMTAN EMTAN", "EMTAN EMTAM");
    ASSERT_EQ(progress.addRun(first), Problem::None) << progress.fileProblem().message().toStdString();
    PracticeRun second = copyRun("ЖЩЯ", "ЖЩЯ", 2);
    second.source = QStringLiteral("words");  // kept with the run
    ASSERT_EQ(progress.addRun(second), Problem::None);

    PracticeProgress again(path);
    ASSERT_EQ(again.load(), Problem::None);
    EXPECT_EQ(again.runs(), (QList<PracticeRun>{first, second}));
    EXPECT_EQ(again.runs()[0].characters.value(u'N'), (practice::CharacterTally{2, 1}));
    EXPECT_DOUBLE_EQ(again.runs()[0].fraction, 0.9);
    EXPECT_EQ(again.order(Alphabet::Latin), "EMTANIOSRH");
    EXPECT_EQ(again.order(Alphabet::Russian), practice::standardOrder(Alphabet::Russian));
    EXPECT_EQ(again.lesson(Alphabet::Latin), 4);
    EXPECT_EQ(QDir(dir.file("data")).entryList(QDir::Files | QDir::Hidden), QStringList{"practice.json"})
        << "one file, no temporaries left";
}

TEST(PracticeProgressTest, ErrorRatesWorstFirstAndTheNextTextWeightedTowardsTheMisses) {
    const QList<PracticeRun> runs{copyRun("KMRSU KMRSU", "KMRSU KNRSE"), copyRun("KMRSU", "KMRS")};
    const auto rates = practice::errorRates(runs);
    QString order;
    for (const auto& r : rates) order += r.character;
    EXPECT_EQ(order, "UMKRS") << "U missed 2 of 3, M 1 of 3, the rest never";
    EXPECT_EQ(rates[0].sent, 3);
    EXPECT_EQ(rates[0].errors, 2);

    practice::GroupOptions options;
    options.characters = "KM";
    options.characterCount = 3000;
    options.weights = practice::weightsTowardsMisses(practice::errorRates({copyRun("KKKK MMMM", "KKKK RRRR")}));
    const QString text = practice::randomGroups(options);
    const auto ms = text.count(u'M');
    const auto ks = text.count(u'K');
    EXPECT_GT(ms, 4 * ks) << "M always missed is drawn about five times as often as K";
    EXPECT_LT(ms, 6 * ks);
}

TEST(PracticeProgressTest, AFileThatCannotBeReadOrWrittenIsToldAndNothingIsLost) {
    testing_support::TempDir dir;
    // Not a progress file: read as empty, kept aside whole at the next write.
    const QString path = dir.write("practice.json", "{\"runs\": [not json");
    PracticeProgress damaged(path);
    EXPECT_EQ(damaged.load(), Problem::Damaged);
    EXPECT_TRUE(damaged.runs().isEmpty());
    EXPECT_EQ(testing_support::readAll(path), "{\"runs\": [not json") << "left as it was until a write";
    ASSERT_EQ(damaged.addRun(copyRun("KM", "KM")), Problem::None);
    ASSERT_FALSE(damaged.keptAside().isEmpty());
    EXPECT_EQ(testing_support::readAll(damaged.keptAside()), "{\"runs\": [not json");
    PracticeProgress reread(path);
    ASSERT_EQ(reread.load(), Problem::None);
    EXPECT_EQ(reread.runs().size(), 1);

    // A stored run with values this program does not write is skipped, the others are kept.
    dir.write("mixed.json", R"({"tappograph-practice": 1, "lessons": {"latin": -2}, "runs": [
        {"when": "2027-01-03T15:00:00Z", "mode": "copy", "alphabet": "latin", "lesson": 2, "score": 1.5},
        {"when": "2027-01-03T15:00:00Z", "mode": "copy", "alphabet": "latin", "lesson": 2, "score": 0.5,
         "characters": {"K": [2, 3]}},
        {"when": "2027-01-03T15:00:00Z", "mode": "copy", "alphabet": "russian", "lesson": 2, "score": 0.5,
         "characters": {"Ж": [2, 1]}}]})");
    PracticeProgress mixed(dir.file("mixed.json"));
    ASSERT_EQ(mixed.load(), Problem::None);
    ASSERT_EQ(mixed.runs().size(), 1);
    EXPECT_EQ(mixed.runs()[0].alphabet, Alphabet::Russian);
    EXPECT_EQ(mixed.lesson(Alphabet::Latin), 1);

    // A folder where the file should be: the run stays for the session and the failure is told.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.json"));
    PracticeProgress blocked(dir.file("taken.json"));
    EXPECT_EQ(blocked.load(), Problem::CannotRead);
    EXPECT_EQ(blocked.addRun(copyRun("KM", "KM")), Problem::CannotWrite);
    EXPECT_TRUE(blocked.fileProblem());
    EXPECT_EQ(blocked.runs().size(), 1);
}

TEST(PracticeProgressTest, ScoresPerLessonOverTimeAndTheRunsOfOneAlphabet) {
    const QDateTime start(QDate(2027, 1, 3), QTime(15, 0), Qt::UTC);
    QList<PracticeRun> runs;
    auto add = [&](int minutes, const char* mode, Alphabet alphabet, int lesson, double fraction) {
        runs.append({start.addSecs(60 * minutes), QString::fromLatin1(mode), alphabet, lesson, fraction, {}});
    };
    add(0, "copy", Alphabet::Latin, 1, 0.5);
    add(5, "send", Alphabet::Latin, 1, 0.8);
    add(9, "copy", Alphabet::Russian, 1, 0.7);
    add(12, "paper", Alphabet::Latin, 2, 0.95);
    runs.append({start.addSecs(60 * 15), QStringLiteral("copy"), Alphabet::Latin, 3, 1.0, {}, QStringLiteral("words")});
    const auto latin = practice::runsOf(runs, Alphabet::Latin);
    ASSERT_EQ(latin.size(), 4);
    EXPECT_EQ(latin[2].lesson, 2);
    const auto all = practice::scoresPerLesson(latin);
    EXPECT_EQ(all.keys(), (QList<int>{1, 2})) << "a run of words is no lesson's";
    EXPECT_EQ(all[1], (QList<practice::LessonScore>{{start, 0.5}, {start.addSecs(300), 0.8}}));
    const auto sent = practice::scoresPerLesson(latin, QStringLiteral("send"));
    EXPECT_EQ(sent.keys(), QList<int>{1});
    EXPECT_EQ(sent[1].size(), 1);
    EXPECT_TRUE(practice::scoresPerLesson({}).isEmpty());
}
