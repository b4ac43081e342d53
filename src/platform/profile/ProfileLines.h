#pragma once

// The line model shared by reading and writing profile files.

#include <QList>
#include <QString>

#include <optional>

namespace profile::detail {

// One line of the file with the line end it had ("\r\n", "\r", "\n", or "" for a last line
// without one), so that lines left alone are written back exactly.
struct Line {
    QString text;
    QString end;
};
using Lines = QList<Line>;

Lines splitKeepingEnds(const QString& text);
QString join(const Lines& lines);

bool sameName(const QString& a, const QString& b);

// The name in a "[name]" line.
std::optional<QString> sectionName(const QString& line);

struct Entry {
    QString key;
    QString value;  // trimmed, quotes still on
};
// The key and value of a "key=value" line; comments and other lines give nothing.
std::optional<Entry> entry(const QString& line);

QString withoutQuotes(const QString& value);

// The lines of one section: its header and the lines up to the next header.
struct SectionSpan {
    qsizetype header = 0;
    qsizetype end = 0;  // index of the next header, or the number of lines
};
std::optional<SectionSpan> findSection(const Lines& lines, const QString& section,
                                       qsizetype from = 0);
std::optional<qsizetype> findKey(const Lines& lines, const SectionSpan& span, const QString& key);

}  // namespace profile::detail
