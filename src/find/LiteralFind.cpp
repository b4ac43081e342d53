#include "find/LiteralFind.h"

namespace find {

QString foldE(QString text) {
    text.replace(u'ё', u'е');
    text.replace(u'Ё', u'Е');
    return text;
}

qsizetype findLiteral(const QString& text, const QString& sought, bool fold) {
    if (sought.isEmpty()) return -1;
    if (fold) return foldE(text).indexOf(foldE(sought), 0, Qt::CaseInsensitive);
    return text.indexOf(sought, 0, Qt::CaseInsensitive);
}

QString replaceLiteral(const QString& text, const QString& sought, const QString& replacement, bool fold) {
    if (sought.isEmpty()) return text;
    const QString haystack = fold ? foldE(text) : text;
    const QString needle = fold ? foldE(sought) : sought;
    QString out;
    qsizetype done = 0;
    for (qsizetype at = haystack.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
         at = haystack.indexOf(needle, done, Qt::CaseInsensitive)) {
        out += text.mid(done, at - done);
        out += replacement;
        done = at + needle.size();
    }
    out += text.mid(done);
    return out;
}

}  // namespace find
