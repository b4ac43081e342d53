#include "find/MatchLines.h"

#include <algorithm>

namespace find {

namespace {

// Breaks that start a new line in the list, as QPlainTextEdit splits a text into lines.
int lineBreaks(const QString& text) {
    int breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == QChar::ParagraphSeparator || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) {
            ++breaks;
        }
    }
    return breaks;
}

}  // namespace

QString matchListText(const QList<Match>& matches, const MatchListWords& words) {
    if (matches.isEmpty()) return words.nothingFound;
    QString text = words.title + u'\n';
    for (const Match& match : matches) {
        text += words.before + QString::number(match.position) + words.between + match.value + QStringLiteral(".\n");
    }
    return text;
}

QList<int> firstLinesOf(const QList<Match>& matches) {
    QList<int> lines;
    lines.reserve(matches.size() + 1);
    int line = 1;
    for (const Match& match : matches) {
        lines.append(line);
        line += 1 + lineBreaks(match.value);
    }
    lines.append(line);
    return lines;
}

int matchOnLine(const QList<int>& firstLines, int line) {
    if (firstLines.isEmpty() || line < firstLines.first() || line >= firstLines.last()) return -1;
    const auto after = std::upper_bound(firstLines.begin(), firstLines.end(), line);
    return int(after - firstLines.begin()) - 1;
}

}  // namespace find
