#include "find/SearchStep.h"

#include <gtest/gtest.h>

using namespace find;

namespace {

struct StepCase {
    const char* label;
    QString text, sought;
    bool regularExpression;
    qsizetype from, to;  // the selection the step starts from
    Direction direction;
    qsizetype position;  // -1: nothing found
    bool wrapped;
};

std::optional<Step> run(const StepCase& c) {
    if (!c.regularExpression) return stepLiteral(c.text, c.sought, true, c.from, c.to, c.direction);
    RegExp re;
    re.pattern = c.sought;
    re.global = true;
    return stepAmong(re.execute(c.text), c.from, c.to, c.direction);
}

}  // namespace

TEST(SearchStep, FindsTheOccurrenceBeyondTheSelectionOrGoesRound) {
    const StepCase cases[] = {
        {"NextStartsAtTheSelectionsEnd", "AAAA", "AA", false, 0, 2, Direction::Next, 2, false},
        {"NextFromACaretTakesAnOccurrenceThere", "AB AB", "AB", false, 3, 3, Direction::Next, 3, false},
        {"PreviousEndsAtTheSelectionsStart", "AB AB AB", "AB", false, 6, 8, Direction::Previous, 3, false},
        {"PreviousFromTheStartGoesRound", "AB AB", "AB", false, 0, 2, Direction::Previous, 3, true},
        {"NextFromTheEndGoesRound", "AB AB", "AB", false, 3, 5, Direction::Next, 0, true},
        {"YoFoldingAsFindHasIt", "ЕЛКА ЁЛКА", "ЕЛКА", false, 0, 4, Direction::Next, 5, false},
        {"AnOpenedDocumentsLowerCaseIsFound", "съела ёжика", "ЕЖИК", false, 0, 0, Direction::Next, 6, false},
        {"NothingToFind", "AB", "Q", false, 0, 0, Direction::Next, -1, false},
        {"EmptyMatchesArePassedOver", "XAX", "A*", true, 0, 0, Direction::Next, 1, false},
        {"OnlyEmptyMatchesFindNothing", "XX", "A*", true, 0, 0, Direction::Next, -1, false},
        {"RegularExpressionPrevious", "A1 B22 C333", "[0-9]+", true, 7, 7, Direction::Previous, 4, false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Step> step = run(c);
        if (c.position < 0) {
            EXPECT_FALSE(step);
            continue;
        }
        ASSERT_TRUE(step);
        EXPECT_EQ(step->position, c.position);
        EXPECT_EQ(step->wrapped, c.wrapped);
    }
}
