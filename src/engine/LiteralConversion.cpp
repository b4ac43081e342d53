#include "engine/LiteralConversion.h"

#include "engine/ConversionPlan.h"
#include "engine/EngineErrors.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// How many occurrences one replace-all finds: left to right, without overlapping.
qsizetype occurrences(const QString& working, const QString& search) {
    qsizetype count = 0;
    for (qsizetype at = working.indexOf(search); at >= 0; at = working.indexOf(search, at + search.size())) ++count;
    return count;
}

// One replace-all, as QString::replace does it but in one pass (QString::replace moves the rest
// of the text again for every thousand occurrences when the text grows).
void replaceEveryOccurrence(QString& working, const QString& search, const QString& replacement, qsizetype longest) {
    // An empty search side of a pair does nothing (QString::replace would insert the
    // replacement between every two characters).
    if (search.isEmpty() || search == replacement) return;
    const qsizetype count = occurrences(working, search);
    if (count == 0) return;
    const qsizetype growth = replacement.size() - search.size();
    if (growth > 0 && (longest - working.size()) / count < growth) engine::throwOutOfStringSpace();
    QString replaced;
    replaced.reserve(working.size() + count * growth);
    qsizetype copied = 0;
    for (qsizetype at = working.indexOf(search); at >= 0; at = working.indexOf(search, copied)) {
        replaced.append(QStringView(working).sliced(copied, at - copied));
        replaced.append(replacement);
        copied = at + search.size();
    }
    replaced.append(QStringView(working).sliced(copied));
    working = std::move(replaced);
}

}  // namespace

QString convertLiterally(const QStringList& from, const QStringList& to, int16_t count,
                         const QString& text) {
    return engine::outOfMemoryIsAnError([&] {
        QString working = text;
        const qsizetype longest = ConversionPlan::longestResult(text.size());
        const qsizetype last = std::min({qsizetype(count), from.size() - 1, to.size() - 1});
        for (qsizetype i = 0; i <= last; ++i) replaceEveryOccurrence(working, from[i], to[i], longest);
        return working;
    });
}

}  // namespace engine
