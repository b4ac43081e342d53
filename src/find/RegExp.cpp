#include "find/RegExp.h"

#include "platform/ErrorInfo.h"

#include <QRegularExpression>

#include <algorithm>

namespace find {
namespace {

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isOctal(QChar c) { return c >= u'0' && c <= u'7'; }
bool isHex(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The braces end the number, so a digit that follows in the pattern is not drawn into it: 10 gives
// "\x{a}".
QString codePoint(uint value) { return QStringLiteral("\\x{%1}").arg(value, 0, 16); }

// A character for the pattern, escaped when QRegularExpression would read it as syntax.
QString literal(QChar c) {
    // A backslash before an ASCII letter or digit could give it a special meaning, so these stay
    // bare.
    if (isAsciiLetter(c) || isDigit(c) || c.unicode() > 0x7f) return QString(c);
    return QString(u'\\') + c;
}

// Counted before translating, because \2 may stand ahead of the group it names. Escaped characters
// and the contents of classes are passed over, and "(?" does not count: "(A)(?:B)\(" has one
// group.
int capturingGroups(const QString& p) {
    int groups = 0;
    bool inClass = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'\\') {
            ++i;
        } else if (inClass) {
            if (c == u']') inClass = false;
        } else if (c == u'[') {
            inClass = true;
            if (i + 1 < p.size() && p[i + 1] == u']') ++i;  // "[]" is a class of its own
        } else if (c == u'(' && (i + 1 >= p.size() || p[i + 1] != u'?')) {
            ++groups;
        }
    }
    return groups;
}

// Reads up to three octal digits from `i` (the value at most 0377); returns the count read.
int readOctal(const QString& p, qsizetype i, uint& value) {
    value = 0;
    int n = 0;
    while (n < 3 && i + n < p.size() && isOctal(p[i + n])) {
        const uint next = value * 8 + uint(p[i + n].unicode() - u'0');
        // "400" stops after "40" (32), since the third digit would make 256.
        if (next > 0377) break;
        value = next;
        ++n;
    }
    return n;
}

// The escape at p[i] == '\'; appends its translation and returns the characters it took.
qsizetype translateEscape(const QString& p, qsizetype i, bool inClass, int groups, QString& out) {
    if (i + 1 >= p.size()) {
        out += u'\\';  // a pattern may not end in a backslash: QRegularExpression refuses it too
        return 1;
    }
    const QChar d = p[i + 1];
    if (isDigit(d)) {
        if (!inClass && d != u'0') {
            qsizetype end = i + 1;
            while (end < p.size() && isDigit(p[end])) ++end;
            // The whole number names a group, or else the digits are an octal character code.
            const int n = p.mid(i + 1, std::min<qsizetype>(end - i - 1, 6)).toInt();
            // With two groups \2 becomes "(?:\g{2})", while \12 falls through to the octal reading
            // and gives "\x{a}". Six digits at most are converted, which keeps a long run within
            // int.
            if (n >= 1 && n <= groups) {
                out += QStringLiteral("(?:\\g{%1})").arg(n);
                return end - i;
            }
        }
        uint value = 0;
        const int n = readOctal(p, i + 1, value);
        if (n == 0) {  // "\8" and "\9" without such a group are the digits
            out += d;
            return 2;
        }
        out += codePoint(value);
        return 1 + n;
    }
    if (!isAsciiLetter(d)) {
        out += literal(d);
        return 2;
    }
    switch (d.unicode()) {
    case u'd': case u'D': case u'w': case u'W': case u's': case u'S':
    case u'f': case u'n': case u'r': case u't':
        out += u'\\';
        out += d;
        return 2;
    case u'b':
        out += inClass ? QStringLiteral("\\x{8}") : QStringLiteral("\\b");
        return 2;
    case u'B':
        // PCRE refuses \B in a class, so the plain letter is written there.
        out += inClass ? QStringLiteral("B") : QStringLiteral("\\B");
        return 2;
    case u'v':
        // In PCRE \v stands for any vertical white space, so the one character is named by its
        // code.
        out += codePoint(0x0b);
        return 2;
    case u'c':
        if (i + 2 < p.size() && isAsciiLetter(p[i + 2])) {
            // Both cases of a letter give the same control character: "J" is 74 and "j" is 106,
            // and each leaves 10.
            out += codePoint(p[i + 2].unicode() % 32);
            return 3;
        }
        out += QStringLiteral("\\\\c");
        return 2;
    case u'x':
        // \x41 becomes "\x{41}"; with fewer than two hex digits the escape ends up as the letter
        // x.
        if (i + 3 < p.size() && isHex(p[i + 2]) && isHex(p[i + 3])) {
            out += codePoint(p.mid(i + 2, 2).toUInt(nullptr, 16));
            return 4;
        }
        break;
    case u'u':
        if (i + 5 < p.size() && isHex(p[i + 2]) && isHex(p[i + 3]) && isHex(p[i + 4]) && isHex(p[i + 5])) {
            out += codePoint(p.mid(i + 2, 4).toUInt(nullptr, 16));
            return 6;
        }
        break;
    default:
        break;
    }
    // PCRE's own escapes lose their meaning this way: \A matches an A.
    out += d;  // any other escaped letter is the letter itself
    return 2;
}

QRegularExpression compile(const QString& pattern) {
    QRegularExpression re(toQtPattern(pattern));
    if (!re.isValid()) throw RaisedError({errors::InvalidPattern, QStringLiteral("RegExp"), InvalidPatternDescription});
    return re;
}

// Calls `onMatch` with each match in order (only the first unless `global`). QRegularExpression
// gives an invalid match when the engine stops on a limit (of backtracking, of its stack) rather
// than finding no match; so does its iterator after an empty match at the very end, which is
// the search's normal end.
template <typename OnMatch>
void eachMatch(const QRegularExpression& re, const QString& text, bool global, OnMatch onMatch) {
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    QRegularExpressionMatch last;
    while (it.hasNext()) {
        last = it.next();
        onMatch(last);
        if (!global) return;
    }
    const bool emptyAtTheEnd = last.hasMatch() && last.capturedLength(0) == 0 && last.capturedEnd(0) == text.size();
    if (!it.isValid() && !emptyAtTheEnd) {
        throw RaisedError({errors::PatternTooComplex, QStringLiteral("RegExp"),
                           QStringLiteral("The regular expression is too complex")});
    }
}

}  // namespace

QString toQtPattern(const QString& p) {
    const int groups = capturingGroups(p);
    QString out;
    out.reserve(p.size() + 8);
    bool inClass = false;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        if (c == u'\\') {
            i += translateEscape(p, i, inClass, groups, out);
            continue;
        }
        if (inClass) {
            if (c == u']') inClass = false;
            // The bracket is escaped so that PCRE does not read "[:" as the start of a POSIX class
            // name.
            out += c == u'[' ? QStringLiteral("\\[") : QString(c);
            ++i;
            continue;
        }
        if (c == u'[') {
            // PCRE takes a "]" right behind the opening as a member, so the two empty classes are
            // rewritten: "[]" matches nothing and "[^]" any one character.
            if (p.mid(i, 2) == QStringLiteral("[]")) {
                out += QStringLiteral("(?!)");
                i += 2;
                continue;
            }
            if (p.mid(i, 3) == QStringLiteral("[^]")) {
                out += QStringLiteral("[\\s\\S]");
                i += 3;
                continue;
            }
            inClass = true;
            out += c;
            ++i;
            if (i < p.size() && p[i] == u'^') {
                out += u'^';
                ++i;
            }
            continue;
        }
        // PCRE's $ also matches before a final line break; \z holds at the very end only.
        out += c == u'$' ? QStringLiteral("\\z") : QString(c);
        ++i;
    }
    return out;
}

QString expandLetterShorthand(const QString& pattern) {
    static const QString letters = QStringLiteral("[a-zA-Zа-яА-ЯёЁ]");
    QString result = pattern;
    // Has to happen before toQtPattern(), which would reduce \л\б to the two bare letters. The
    // capital spelling is the one the find field yields, as it upper-cases its input.
    result.replace(QStringLiteral("\\л\\б"), letters);
    result.replace(QStringLiteral("\\Л\\Б"), letters);
    return result;
}

QString expandReplacement(const QString& replacement, const QString& text, const QStringList& groups, int start,
                          int length) {
    QString out;
    const qsizetype groupCount = groups.size();
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c != u'$' || i + 1 >= replacement.size()) {
            out += c;
            continue;
        }
        const QChar d = replacement[i + 1];
        if (d == u'$') {
            out += u'$';
            ++i;
        } else if (d == u'&') {
            out += text.mid(start, length);
            ++i;
        } else if (d == u'`') {
            out += text.left(start);
            ++i;
        } else if (d == u'\'') {
            out += text.mid(start + length);
            ++i;
        } else if (isDigit(d)) {
            int n = d.unicode() - u'0';
            qsizetype used = 1;
            if (i + 2 < replacement.size() && isDigit(replacement[i + 2])) {
                const int two = n * 10 + (replacement[i + 2].unicode() - u'0');
                // Two digits are taken only if that group exists: with three groups "$12" is group
                // 1 followed by a 2, and "$4" stays as written.
                if (two >= 1 && two <= groupCount) {
                    n = two;
                    used = 2;
                }
            }
            if (n >= 1 && n <= groupCount) {
                out += groups[n - 1];
                i += used;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

QList<Match> RegExp::execute(const QString& text) const {
    QList<Match> matches;
    eachMatch(compile(pattern), text, global,
              [&](const QRegularExpressionMatch& m) { matches.append({m.captured(0), int(m.capturedStart(0))}); });
    return matches;
}

bool RegExp::test(const QString& text) const {
    bool found = false;
    eachMatch(compile(pattern), text, false, [&](const QRegularExpressionMatch&) { found = true; });
    return found;
}

QString RegExp::replace(const QString& text, const QString& replacement) const {
    const QRegularExpression re = compile(pattern);
    QString out;
    qsizetype done = 0;
    eachMatch(re, text, global, [&](const QRegularExpressionMatch& m) {
        QStringList groups;
        for (int g = 1; g <= re.captureCount(); ++g) groups.append(m.captured(g));
        out += text.mid(done, m.capturedStart(0) - done);
        out += expandReplacement(replacement, text, groups, int(m.capturedStart(0)), int(m.capturedLength(0)));
        done = m.capturedEnd(0);
    });
    out += text.mid(done);
    return out;
}

}  // namespace find
