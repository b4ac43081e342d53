#include "practice/KochCourse.h"

#include <QSet>

#include <algorithm>

namespace practice {

QString standardOrder(Alphabet alphabet) {
    switch (alphabet) {
    case Alphabet::Latin:
        return QStringLiteral("KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X");
    case Alphabet::Russian:
        // The Latin order through the letters keyed alike, then the letters Latin has not.
        return QStringLiteral("КМРСУАПТЛОВИ.НЙЕФ0Ы,ЖГ5/Щ9ЗХ38Б?427Ц1Д6ЬЧШЭЮЯ");
    }
    return {};
}

QString dictionaryFileFor(Alphabet alphabet) {
    return alphabet == Alphabet::Russian ? QStringLiteral("Russian.dic") : QStringLiteral("International.dic");
}

OrderCheck checkOrder(const QString& order) {
    const QString upper = order.toUpper();
    if (upper.size() < 2) return {OrderProblem::TooShort, QChar()};
    QSet<QChar> seen;
    for (QChar c : upper) {
        if (c.isSpace() || c.isNull()) return {OrderProblem::Blank, c};
        if (seen.contains(c)) return {OrderProblem::Repeated, c};
        seen.insert(c);
    }
    return {};
}

KochCourse::KochCourse(const QString& order)
    : order_(checkOrder(order) ? standardOrder(Alphabet::Latin) : order.toUpper()) {}

int KochCourse::validLesson(int lesson) const { return std::clamp(lesson, 1, lessonCount()); }

QString KochCourse::lessonCharacters(int lesson) const { return order_.left(validLesson(lesson) + 1); }

QString KochCourse::newCharacters(int lesson) const {
    const int valid = validLesson(lesson);
    return valid == 1 ? order_.left(2) : QString(order_[valid]);
}

int KochCourse::lessonAfter(int lesson, double fraction) const {
    const int valid = validLesson(lesson);
    return passes(fraction) ? std::min(valid + 1, lessonCount()) : valid;
}

}  // namespace practice
