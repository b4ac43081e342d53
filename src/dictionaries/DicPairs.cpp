#include "dictionaries/DicPairs.h"

#include <QRegularExpression>

namespace dicedit {

Pairs pairsFromLines(const QStringList& lines) {
    Pairs pairs;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        pairs.left.append(lines[i]);
        pairs.right.append(i + 1 < lines.size() ? lines[i + 1] : QString());
    }
    return pairs;
}

QStringList dictionaryLines(const QString& text) { return text::splitLinesAnyEnd(text); }

QString lineEndOf(const QString& text) {
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (at < 0) return QStringLiteral("\r\n");
    if (text[at] == u'\n') return QStringLiteral("\n");
    return text.mid(at + 1, 1) == QStringLiteral("\n") ? QStringLiteral("\r\n") : QStringLiteral("\r");
}

PairsRead readPairs(const QString& path) {
    const text::ReadResult file = text::readTextFile(path);
    PairsRead result;
    if (!file.ok) {
        result.problem = file.problem;
        result.error = file.error;
        return result;
    }
    result.ok = true;
    result.encoding = file.content.encoding;
    result.lineEnd = lineEndOf(file.content.text);
    result.text = file.content.text;
    result.pairs = pairsFromLines(dictionaryLines(file.content.text));
    return result;
}

QString pairsText(const Pairs& pairs, const QString& lineEnd) {
    QString text;
    for (qsizetype i = 0; i < pairs.left.size(); ++i) {
        text += pairs.left[i] + lineEnd + pairs.right.value(i) + lineEnd;
    }
    return text;
}

text::WriteResult writePairs(const QString& path, const Pairs& pairs, text::Encoding encoding, const QString& lineEnd) {
    return text::writeTextFile(path, pairsText(pairs, lineEnd), encoding);
}

}  // namespace dicedit
