#pragma once

#include <QChar>
#include <QString>

// The Koch method: the characters are learnt at full speed, two at first and one more a lesson,
// in a fixed order; the next lesson is taken once a run is copied 90 % right.
namespace practice {

enum class Alphabet { Latin, Russian };

// The course's usual order: 40 Latin characters (letters, digits, . , / ?), and 45 of the
// Russian alphabet with the same digits and marks (Ъ is keyed as Ь and is left out).
QString standardOrder(Alphabet alphabet);

// The shipped dictionary (in the program folder) that sends an alphabet's characters.
QString dictionaryFileFor(Alphabet alphabet);

// Why an order edited by the user cannot be a course.
enum class OrderProblem { None, TooShort, Blank, Repeated };
struct OrderCheck {
    OrderProblem problem = OrderProblem::None;
    QChar character;  // the blank or repeated one
    explicit operator bool() const { return problem != OrderProblem::None; }
};
// An order is at least two characters, none a blank, none twice (letter case does not count).
OrderCheck checkOrder(const QString& order);

// The share right that opens the next lesson.
inline constexpr double PassingFraction = 0.9;

class KochCourse {
public:
    // `order` is taken in upper case; one that checkOrder refuses gives the Latin order.
    explicit KochCourse(const QString& order = standardOrder(Alphabet::Latin));

    const QString& order() const { return order_; }
    // Lessons 1 .. lessonCount(); lesson N practises the first N + 1 characters.
    int lessonCount() const { return static_cast<int>(order_.size()) - 1; }
    // A lesson number outside the course counts as the nearest one.
    int validLesson(int lesson) const;
    QString lessonCharacters(int lesson) const;
    // What the lesson brings that the one before did not: both characters in lesson 1, else
    // the last of its characters.
    QString newCharacters(int lesson) const;

    static bool passes(double fraction) { return fraction >= PassingFraction; }
    // The lesson to practise after a run of `lesson` scored `fraction`: the next one at 90 %,
    // else the same (and the last lesson stays the last).
    int lessonAfter(int lesson, double fraction) const;

private:
    QString order_;
};

}  // namespace practice
