#include "engine/LiteralConversion.h"

#include <algorithm>

namespace {

void replaceEveryOccurrence(QString& working, const QString& search, const QString& replacement) {
    // QString::replace with an empty search string would insert the replacement between every
    // two characters; an empty search side of a pair does nothing.
    if (search.isEmpty()) return;
    working.replace(search, replacement, Qt::CaseSensitive);
}

}  // namespace

QString convertLiterally(const QStringList& from, const QStringList& to, int16_t count,
                         const QString& text) {
    QString working = text;
    const qsizetype last = std::min({qsizetype(count), from.size() - 1, to.size() - 1});
    for (qsizetype i = 0; i <= last; ++i) replaceEveryOccurrence(working, from[i], to[i]);
    return working;
}
