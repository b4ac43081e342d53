#pragma once

#include <QList>
#include <QString>

// Regular expressions as the find dialog's users write them (the syntax below, translated for
// QRegularExpression, which runs them). Matching is case-sensitive and single-line.
namespace find {

// A pattern the regular-expression object refuses raises errors::InvalidPattern with this
// description; one whose matching the engine gives up on (it would backtrack without end)
// raises errors::PatternTooComplex, so that the search never passes for one that found nothing.
inline const QString InvalidPatternDescription = QStringLiteral("Method 'Execute' of object 'IRegExp2' failed");

struct Match {
    QString value;
    int position = 0;  // zero-based offset of the first character in the searched text
};

// The pattern in QRegularExpression's syntax:
// - "$" outside a class matches at the very end of the text only (not before a final line break);
// - an escaped letter without a meaning of its own stands for the letter ("\T" is T, "\Q" is Q,
//   "\A", "\Z", "\R", "\N", "\K", "\G", "\X", "\H", "\V", "\P", "\E" likewise), "\v" is the
//   vertical tab, "\xHH" and "\uHHHH" are character codes, "\cX" a control character;
// - "\n" with n above the number of groups is an octal character code (or the digit);
// - "[]" matches nothing and "[^]" any character; "[" inside a class is itself;
// - \d, \w, \s and \b stay ASCII-only.
QString toQtPattern(const QString& pattern);

// The four characters "\л\б", and their upper-case form "\Л\Б", stand for any Latin or
// Cyrillic letter.
QString expandLetterShorthand(const QString& pattern);

// Expands a replacement template for one match: "$1" to "$99" are groups, "$&" the match,
// "$`" the text before it, "$'" the text after it, "$$" a dollar sign. A "$" in any other
// place, or a group number above the pattern's groups, is kept as it is.
QString expandReplacement(const QString& replacement, const QString& text, const QStringList& groups, int start,
                          int length);

class RegExp {
public:
    QString pattern;
    bool global = false;

    // The matches in order of position (only the first unless global). Throws RaisedError
    // errors::InvalidPattern when the pattern is refused, errors::PatternTooComplex when the engine
    // gives up on it (test and replace likewise).
    QList<Match> execute(const QString& text) const;
    bool test(const QString& text) const;
    // The text with each match (only the first unless global) replaced once.
    QString replace(const QString& text, const QString& replacement) const;
};

}  // namespace find
