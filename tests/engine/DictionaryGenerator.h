#pragma once

// Random dictionaries and texts for the tests that hold the fast conversions against one
// replace-all per pair.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <random>

namespace testing_dictionaries {

struct Dictionary {
    QStringList left{QString()};
    QStringList right{QString()};
    int16_t count() const { return int16_t(left.size() - 1); }
    void add(const QString& l, const QString& r) {
        left.append(l);
        right.append(r);
    }
};

inline QString describe(const Dictionary& d) {
    QString out;
    for (qsizetype i = 1; i < d.left.size(); ++i) out += "[" + d.left[i] + "|" + d.right[i] + "] ";
    return out;
}

// Alphabets small enough that sides overlap, contain each other and chain; with Cyrillic
// letters, a character outside the basic plane (two UTF-16 units), a line feed and a
// no-break space.
inline const QString kAlphabets[] = {
    QStringLiteral("AB"),
    QStringLiteral("ABC"),
    QStringLiteral(".- "),
    QStringLiteral("AB.- "),
    QStringLiteral("АБВЁA"),
    QStringLiteral("A\U0001F600B"),
    QStringLiteral("AB\n\u00A0"),
};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    QString word(const QString& alphabet, int low, int high) {
        QString s;
        for (int n = number(low, high); n > 0; --n) s += alphabet[number(0, int(alphabet.size()) - 1)];
        return s;
    }

    // Sides of 0 to 4 characters, mostly 1 or 2; now and then a repeated or an empty side.
    Dictionary dictionary(const QString& alphabet) {
        Dictionary d;
        const int pairs = number(0, 14);
        for (int i = 0; i < pairs; ++i) {
            const int kind = number(0, 9);
            if (kind == 0 && d.count() > 0) {
                d.add(d.left[number(1, d.count())], word(alphabet, 0, 3));  // a search side again
            } else if (kind == 1) {
                d.add(QString(), word(alphabet, 1, 3));
            } else if (kind == 2) {
                d.add(word(alphabet, 1, 3), QString());
            } else {
                d.add(word(alphabet, 1, 4), word(alphabet, 1, 4));
            }
        }
        return d;
    }

    // Random characters, or pieces of the dictionary's sides so that matches are frequent,
    // with a character that no side holds.
    QString text(const Dictionary& d, const QString& alphabet, int length) {
        QString s;
        while (s.size() < length) {
            const int kind = number(0, 5);
            if (kind == 0) s += u'Z';
            else if (kind <= 2 || d.count() == 0) s += word(alphabet, 1, 3);
            else s += number(0, 1) ? d.left[number(1, d.count())] : d.right[number(1, d.count())];
        }
        return s;
    }

    // A code table in the usual layout: symbols apart by one space, codes ended by three, in a
    // random order (so that some shorter codes come before the longer codes that hold them).
    Dictionary morseLike() {
        Dictionary d;
        const int codes = number(3, 30);
        for (int i = 0; i < codes; ++i) {
            QString code;
            for (int n = number(1, 5); n > 0; --n) code += QString(number(0, 1) ? u'.' : u'-') + u' ';
            d.add(QString(QChar(u'A' + i)), code + QStringLiteral("  "));
        }
        return d;
    }

private:
    std::mt19937 random_;
};

// True when one replace-all per pair keeps `text` under `largest` characters after every pair
// (a dictionary whose replacements feed each other can double it at every pair).
inline bool staysSmall(const QStringList& from, const QStringList& to, int16_t count, QString text,
                       qsizetype largest = qsizetype(1) << 20) {
    for (qsizetype i = 0; i <= count && i < from.size() && i < to.size(); ++i) {
        if (from[i].isEmpty()) continue;
        // count() takes overlapping occurrences too, so this bounds the size after the step.
        const qsizetype growth = std::max<qsizetype>(0, to[i].size() - from[i].size());
        if (text.size() + text.count(from[i]) * growth > largest) return false;
        text.replace(from[i], to[i]);
    }
    return true;
}

}  // namespace testing_dictionaries
