#include "practice/WordPractice.h"

#include "platform/text/TextFile.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace practice {

QString wordListFileFor(Alphabet alphabet) {
    return alphabet == Alphabet::Russian ? QStringLiteral("words/Russian.txt") : QStringLiteral("words/English.txt");
}

WordList readWordList(const QString& path) {
    const text::ReadResult read = text::readTextFile(path);
    if (!read.ok) return {{}, read.error};
    WordList list;
    QSet<QString> seen;
    for (const QString& line : read.content.text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString word = line.trimmed().toUpper();
        if (word.isEmpty() || word.startsWith(u'#') || seen.contains(word)) continue;
        seen.insert(word);
        list.words << word;
    }
    if (list.words.isEmpty()) list.error = QStringLiteral("%1: the list holds no word").arg(path);
    return list;
}

QString randomWords(const WordOptions& options) {
    if (options.words.isEmpty()) return {};
    const qsizetype pool = options.commonest > 0 ? std::min<qsizetype>(options.commonest, options.words.size())
                                                 : options.words.size();
    QRandomGenerator random(options.seed);
    QStringList drawn;
    qsizetype characters = 0;
    qsizetype last = -1;
    while (characters < std::max(options.characterCount, 1)) {
        qsizetype index = random.bounded(qint64(pool));
        // Drawn from the others, the same word never comes twice running.
        if (pool > 1 && index == last) index = (index + 1 + random.bounded(qint64(pool - 1))) % pool;
        drawn << options.words[index];
        characters += options.words[index].size();
        last = index;
    }
    return drawn.join(u' ');
}

}  // namespace practice
