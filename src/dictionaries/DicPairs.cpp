/*
 * Turns the text of a dictionary file into rows of two sides and back. ReadPairs also hands over
 * the encoding it found, which a caller can pass to WritePairs.
 */
#include "dictionaries/DicPairs.h"

namespace dicedit {

Pairs PairsFromLines(const QStringList& lines) {
    Pairs pairs;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        pairs.left.append(lines[i]);
        // Lines a, b, c give the rows (a, b) and (c, empty).
        pairs.right.append(i + 1 < lines.size() ? lines[i + 1] : QString());
    }
    return pairs;
}

PairsRead ReadPairs(const QString& path) {
    const text::ReadResult file = text::readTextFile(path);
    PairsRead result;
    if (!file.ok) {
        result.problem = file.problem;
        result.error = file.error;
        return result;
    }
    result.ok = true;
    result.encoding = file.content.encoding;
    result.pairs = PairsFromLines(text::splitLines(file.content.text));
    return result;
}

QString PairsText(const Pairs& pairs) {
    static const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (qsizetype i = 0; i < pairs.left.size(); ++i) {
        // The left side sets the number of rows; value(i) gives an empty string where right is
        // shorter.
        text += pairs.left[i] + crlf + pairs.right.value(i) + crlf;
    }
    return text;
}

text::WriteResult WritePairs(const QString& path, const Pairs& pairs, text::Encoding encoding) {
    return text::writeTextFile(path, PairsText(pairs), encoding);
}

}  // namespace dicedit
