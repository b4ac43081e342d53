#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>

namespace engine {

// One change of a text: the `removed` characters from `position` on give way to `inserted`.
// An editor reports it as QTextDocument::contentsChange(position, charsRemoved, charsAdded)
// (with `inserted` the charsAdded characters of the new text from position on); the
// incremental conversions take one and give one for their output.
struct TextEdit {
    qsizetype position = 0;
    qsizetype removed = 0;
    QString inserted;

    bool isEmpty() const { return removed == 0 && inserted.isEmpty(); }

    // True when the edit lies inside a text of `length` characters.
    bool fits(qsizetype length) const {
        return position >= 0 && removed >= 0 && position <= length && removed <= length - position;
    }

    void applyTo(QString& text) const { text.replace(position, removed, inserted); }

    // The smallest edit that turns `before` into `after`: what lies between their common start
    // and their common end.
    static TextEdit between(QStringView before, QStringView after) {
        const qsizetype most = std::min(before.size(), after.size());
        qsizetype start = 0;
        while (start < most && before[start] == after[start]) ++start;
        qsizetype end = 0;
        while (end < most - start && before[before.size() - 1 - end] == after[after.size() - 1 - end]) ++end;
        return {start, before.size() - start - end, after.sliced(start, after.size() - start - end).toString()};
    }

    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

}  // namespace engine
