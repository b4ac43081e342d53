#pragma once

#include <QChar>
#include <QHash>
#include <QString>

// Practice texts: random groups of a lesson's characters, reproducible from a seed.
namespace practice {

// How long a run is: so many characters, or so many minutes at an overall speed.
struct RunLength {
    enum class Unit { Characters, Minutes };
    Unit unit = Unit::Characters;
    double amount = 100;
};

// The characters a run of `length` holds (blanks not counted). By the standard word of five
// characters, a minute at W words per minute is 5 W characters. At least one.
int charactersIn(const RunLength& length, double overallWpm);

struct GroupOptions {
    QString characters;        // the lesson's characters
    QString introduced;        // played first, each as a group of its own (a lesson's new ones)
    int groupLength = 5;       // at least 1
    int characterCount = 100;  // in all, the introduced groups included
    quint32 seed = 1;
    // How often each character is drawn, relative to the others (1 when not given; a weight
    // that is not positive counts as 1).
    QHash<QChar, double> weights;
};

// Groups of `groupLength` characters one blank apart, the last one shorter when the count
// does not divide. The same options give the same text. Nothing when there are no characters.
QString randomGroups(const GroupOptions& options);

}  // namespace practice
