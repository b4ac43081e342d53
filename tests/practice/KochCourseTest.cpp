#include "practice/KochCourse.h"
#include "practice/PracticeText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

using practice::Alphabet;
using practice::KochCourse;

TEST(KochCourseTest, LessonNUsesExactlyTheFirstNPlusOneCharactersOfItsOrder) {
    for (Alphabet alphabet : {Alphabet::Latin, Alphabet::Russian}) {
        const QString order = practice::standardOrder(alphabet);
        SCOPED_TRACE(order.toStdString());
        EXPECT_FALSE(practice::checkOrder(order)) << "the shipped order is a valid course";
        EXPECT_GE(order.size(), 40);
        const KochCourse course(order);
        ASSERT_EQ(course.lessonCount(), order.size() - 1);
        for (int lesson = 1; lesson <= course.lessonCount(); ++lesson) {
            EXPECT_EQ(course.lessonCharacters(lesson), order.left(lesson + 1)) << "lesson " << lesson;
            if (lesson > 1) {
                EXPECT_EQ(course.newCharacters(lesson), QString(order[lesson]));
            }
        }
        EXPECT_EQ(course.newCharacters(1), order.left(2)) << "both characters are new in lesson 1";
        EXPECT_EQ(course.lessonCharacters(0), order.left(2)) << "before the first lesson: the first";
        EXPECT_EQ(course.lessonCharacters(500), order) << "after the last: the last";
    }
    EXPECT_EQ(KochCourse(practice::standardOrder(Alphabet::Latin)).lessonCharacters(1), "KM");
    EXPECT_EQ(KochCourse(practice::standardOrder(Alphabet::Russian)).lessonCharacters(2), "КМР");
}

TEST(KochCourseTest, TheNextLessonIsOfferedAtNinetyPercent) {
    const KochCourse course;
    EXPECT_EQ(course.lessonAfter(5, 0.9), 6);
    EXPECT_EQ(course.lessonAfter(5, 1.0), 6);
    EXPECT_EQ(course.lessonAfter(5, 0.8999), 5);
    EXPECT_EQ(course.lessonAfter(5, 0.0), 5);
    EXPECT_EQ(course.lessonAfter(course.lessonCount(), 1.0), course.lessonCount()) << "the last stays last";
    // 45 of 50 copied is exactly the rule's share.
    EXPECT_TRUE(KochCourse::passes(45.0 / 50));
    EXPECT_FALSE(KochCourse::passes(44.0 / 50));
}

TEST(KochCourseTest, AnEditedOrderIsACourseWhenItHasTwoCharactersAndNoneTwice) {
    EXPECT_FALSE(practice::checkOrder("abc"));
    EXPECT_EQ(practice::checkOrder("K").problem, practice::OrderProblem::TooShort);
    EXPECT_EQ(practice::checkOrder("KM R").problem, practice::OrderProblem::Blank);
    const auto repeated = practice::checkOrder("KMRk");
    EXPECT_EQ(repeated.problem, practice::OrderProblem::Repeated);
    EXPECT_EQ(repeated.character, u'K');

    EXPECT_EQ(KochCourse("emt").lessonCharacters(1), "EM") << "an edited order, in upper case";
    EXPECT_EQ(KochCourse("KK").order(), practice::standardOrder(Alphabet::Latin)) << "a refused order";
}

TEST(PracticeTextTest, RandomGroupsOfTheLessonReproducibleFromTheSeed) {
    const KochCourse course;
    practice::GroupOptions options;
    options.characters = course.lessonCharacters(4);
    options.introduced = course.newCharacters(4);
    options.groupLength = 5;
    options.characterCount = 52;
    options.seed = 7;
    const QString text = practice::randomGroups(options);

    EXPECT_EQ(text, practice::randomGroups(options)) << "the same seed, the same text";
    EXPECT_TRUE(text.startsWith("UUUUU ")) << "the new character first: " << text.toStdString();
    const QStringList groups = text.split(u' ');
    ASSERT_EQ(groups.size(), 11);
    for (int i = 0; i < groups.size() - 1; ++i) EXPECT_EQ(groups[i].size(), 5);
    EXPECT_EQ(groups.last().size(), 2) << "the last group takes what is left";
    QSet<QChar> used;
    for (QChar c : text) {
        if (c != u' ') used.insert(c);
    }
    EXPECT_EQ(used, QSet<QChar>({u'K', u'M', u'R', u'S', u'U'})) << "every lesson character, no other";

    options.seed = 8;
    EXPECT_NE(practice::randomGroups(options), practice::randomGroups({options.characters, {}, 5, 52, 7, {}}));
    options.characters.clear();
    EXPECT_EQ(practice::randomGroups(options), "");
}

TEST(PracticeTextTest, RunLengthInCharactersOrInMinutesAtTheOverallSpeed) {
    using Unit = practice::RunLength::Unit;
    EXPECT_EQ(practice::charactersIn({Unit::Characters, 120}, 15), 120);
    EXPECT_EQ(practice::charactersIn({Unit::Minutes, 2}, 15), 150) << "five characters a word";
    EXPECT_EQ(practice::charactersIn({Unit::Minutes, 0.5}, 4), 10);
    EXPECT_EQ(practice::charactersIn({Unit::Minutes, -1}, 15), 1);
}
