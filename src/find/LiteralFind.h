#pragma once

#include <QString>

// The find dialog's literal search: letters of either case alike (an opened document keeps its
// own case, while the Find box writes capitals), optionally with е/ё folding.
namespace find {

// Every "ё" becomes "е" and every "Ё" becomes "Е"; the length stays, so positions carry over.
QString foldE(QString text);

// Zero-based position of the first occurrence of `sought` in `text`, or -1.
qsizetype findLiteral(const QString& text, const QString& sought, bool fold);

// Every occurrence of `sought`, from left to right and not overlapping, replaced by
// `replacement`; the text between the occurrences keeps its own letters.
QString replaceLiteral(const QString& text, const QString& sought, const QString& replacement, bool fold);

}  // namespace find
