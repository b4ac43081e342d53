/*
 * Parses the table text in one pass, line by line, into character groups, prosigns and dictionary
 * recipes. A header sets the current section, which decides how many fields the lines below it may
 * have and where they are stored. The first line that fails a check throws TableError, so a caller
 * gets a whole table or none. Group names in recipes are not looked up here.
 */
#include "dicgen/MorseTable.h"

#include "platform/text/TextCodec.h"

#include <QRegularExpression>

namespace dicgen {
namespace {

const QRegularExpression kGroupHeader(QStringLiteral("^\\[(\\w+)\\]$"));
const QRegularExpression kFieldGap(QStringLiteral("\\s+"));
const QRegularExpression kCode(QStringLiteral("^[.-]+$"));

bool isSkipped(const QString& line) { return line.isEmpty() || line.startsWith(u'#'); }

TableEntry entryFrom(const QStringList& fields, int line, int maxFields) {
    if (fields.size() < 2 || fields.size() > maxFields) {
        throw TableError(line,
                         QStringLiteral("expected a character or name, its code%1")
                             .arg(maxFields > 2 ? QStringLiteral(" and what it reads back as") : QString()));
    }
    // value(2) gives an empty string when there is no third field, so a two-field line leaves
    // readsAs empty.
    TableEntry entry{fields[0], fields[1], fields.value(2), line};
    if (!kCode.match(entry.code).hasMatch()) {
        throw TableError(
            line,
            QStringLiteral("the code of %1 must be made of dots and dashes: %2").arg(entry.text, entry.code));
    }
    return entry;
}

DictionaryRecipe recipeFrom(const QStringList& fields, int line) {
    if (fields.size() < 2) throw TableError(line, QStringLiteral("expected a file name and its groups"));
    return {fields[0], fields.mid(1), line};
}

}  // namespace

TableError::TableError(int line, const QString& message)
    : std::runtime_error(
          (line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(message) : message).toStdString()),
      line_(line) {}

// The pointer goes into the groups vector, so adding a group can invalidate it. Null means no such
// name.
const Group* MorseTable::group(const QString& name) const {
    for (const Group& g : groups) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

MorseTable parseMorseTable(const QString& text) {
    MorseTable table;
    QString section;
    int line = 0;
    for (const QString& raw : text::splitLinesAnyEnd(text)) {
        ++line;
        const QString content = raw.trimmed();
        if (isSkipped(content)) continue;

        if (const auto header = kGroupHeader.match(content); header.hasMatch()) {
            section = header.captured(1);
            // These two names never enter groups, and their sections may be reopened: later lines
            // are appended.
            if (section == kProsignsGroup || section == kDictionariesGroup) continue;
            if (table.group(section)) {
                throw TableError(line, QStringLiteral("the group [%1] is there twice").arg(section));
            }
            table.groups.push_back({section, {}});
            continue;
        }

        const QStringList fields = content.split(kFieldGap);
        if (section.isEmpty()) throw TableError(line, QStringLiteral("a line before the first [group]"));
        if (section == kProsignsGroup) {
            table.prosigns.push_back(entryFrom(fields, line, 2));
        } else if (section == kDictionariesGroup) {
            table.dictionaries.push_back(recipeFrom(fields, line));
        } else {
            // The last group is the current section, because each character group header adds one
            // and a repeated header throws.
            table.groups.back().entries.push_back(entryFrom(fields, line, 3));
        }
    }
    if (table.dictionaries.empty()) throw TableError(line, QStringLiteral("no [dictionaries] to make"));
    return table;
}

}  // namespace dicgen
