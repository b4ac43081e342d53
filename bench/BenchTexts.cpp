/*
 * Builds the benchmarks' input by drawing words from a fixed list with a generator seeded with a
 * constant, so that repeated runs measure equal text, and gives the build-time folder where they
 * find their dictionaries.
 */
#include "BenchTexts.h"

#include <QCoreApplication>

#include <random>

namespace bench {

QString latinText(qsizetype length, bool upper) {
    static const char* const words[] = {
        "the", "of", "and", "to", "in", "is", "was", "that", "for", "it", "with", "as", "his", "on",
        "be", "at", "by", "had", "not", "are", "but", "from", "or", "have", "an", "they", "which",
        "one", "you", "were", "her", "all", "she", "there", "would", "their", "we", "him", "been",
        "has", "when", "who", "will", "more", "no", "if", "out", "so", "said", "what", "up", "its",
        "about", "into", "than", "them", "can", "only", "other", "new", "some", "could", "time",
        "these", "two", "may", "then", "do", "first", "any", "my", "now", "such", "like", "our",
        "over", "man", "me", "even", "most", "made", "after", "also", "did", "many", "before",
        "must", "through", "back", "years", "where", "much", "your", "way", "well", "down",
        "should", "because", "each", "just", "those", "people", "how", "too", "little", "state",
        "good", "very", "make", "world", "still", "own", "see", "men", "work", "long", "get",
        "here", "between", "both", "life", "being", "under", "never", "day", "same", "another",
        "know", "while", "last", "might", "us", "great", "old", "year", "off", "come", "since",
        "against", "go", "came", "right", "used", "take", "three", "quick", "brown", "fox",
        "jumps", "lazy", "dog", "radio", "signal", "station", "zebra", "exquisite", "jazz",
    };
    std::mt19937 random(1844);
    std::uniform_int_distribution<int> pick(0, int(std::size(words)) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    QString text;
    // The last round starts below `length` and adds at most 11 characters (a space, nine letters,
    // a mark), so the 16 spare ones prevent a reallocation.
    text.reserve(length + 16);
    qsizetype lineStart = 0;
    while (text.size() < length) {
        // Checked between words, so a line ends only once it is past 60 characters. After a break
        // the size equals lineStart, which keeps a space from opening the new line.
        if (text.size() - lineStart > 60) {
            text += u'\n';
            lineStart = text.size();
        } else if (text.size() > lineStart) {
            text += u' ';
        }
        // One roll decides both word and mark: 0 to 2 give 1900, 1937 or 1974, 90 to 95 a word
        // with a comma, 96 to 99 one with a full stop.
        const int roll = percent(random);
        if (roll < 3) text += QString::number(1900 + roll * 37);
        else text += QLatin1String(words[pick(random)]);
        if (roll >= 90) text += roll >= 96 ? u'.' : u',';
    }
    // May cut the last word short; the length is exact.
    text.truncate(length);
    return upper ? text.toUpper() : text;
}

QString programFolder() { return QStringLiteral(TAPPOGRAPH_BIN_DIR); }

}  // namespace bench
