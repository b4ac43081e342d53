#pragma once

#include "dicgen/MorseTable.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace dicgen {

struct Pair {
    QString left;   // the text side
    QString right;  // the Morse side
};

struct Dictionary {
    QString fileName;
    std::vector<Pair> pairs;  // in file order
};

// Every dictionary the table lists, checked: each character and prosign is sent as its code
// and read back through the main pass and the prosign pass. Throws TableError for a table
// that cannot work.
std::vector<Dictionary> generateDictionaries(const MorseTable& table);

// The file: the two sides of each pair on lines of their own, UTF-8, CR LF line ends.
QByteArray dictionaryFileBytes(const Dictionary& dictionary);

}  // namespace dicgen
