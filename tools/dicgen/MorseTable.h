#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace dicgen {

// A table that cannot make working dictionaries: what is wrong, and on which line.
class TableError : public std::runtime_error {
public:
    TableError(int line, const QString& message);
    int line() const { return line_; }

private:
    int line_;
};

struct TableEntry {
    QString text;     // the character, or the name of a prosign
    QString code;     // dots and dashes
    QString readsAs;  // what the code reads back as when that is not `text`; else empty
    int line = 0;
};

struct Group {
    QString name;
    std::vector<TableEntry> entries;
};

struct DictionaryRecipe {
    QString fileName;
    QStringList groups;  // the group named first wins a shared code
    int line = 0;
};

struct MorseTable {
    std::vector<Group> groups;  // the character groups, in table order
    std::vector<TableEntry> prosigns;
    std::vector<DictionaryRecipe> dictionaries;

    const Group* group(const QString& name) const;
};

inline const QString kProsignsGroup = QStringLiteral("prosigns");
inline const QString kDictionariesGroup = QStringLiteral("dictionaries");

// Reads the table's text (format: see the comments at the top of morse-table.txt).
MorseTable parseMorseTable(const QString& text);

}  // namespace dicgen
