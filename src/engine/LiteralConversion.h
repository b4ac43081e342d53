#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace engine {

// Converts `text` with a dictionary the plain way: for i = 0 .. count, every occurrence of
// from[i] becomes to[i], one whole-text replace-all per pair, in table order. Each replace-all
// runs left to right without overlapping matches and does not search the text it has just
// inserted; comparison is exact (case matters); an empty from[i] changes nothing. Entries past
// the end of either table are not visited, so tables that were never filled convert nothing.
// A step whose result would be longer than ConversionPlan::longestResult of the text's length,
// or that finds no memory, throws RaisedError 14 "Out of string space" before it grows.
QString convertLiterally(const QStringList& from, const QStringList& to, int16_t count,
                         const QString& text);

}  // namespace engine
