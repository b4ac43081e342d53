// tappograph-dicgen TABLE FOLDER: makes the dictionaries that the Morse table lists and writes
// them into FOLDER. A table that cannot make working dictionaries writes nothing.
#include "dicgen/DictionaryBuilder.h"
#include "dicgen/MorseTable.h"
#include "platform/text/TextFile.h"

#include <QDir>

#include <iostream>

namespace {

int fail(const QString& message) {
    std::cerr << "tappograph-dicgen: " << message.toStdString() << std::endl;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name, so 3 means both arguments are present. Wrong usage exits with
    // 2, later failures with 1.
    if (argc != 3) {
        std::cerr << "usage: tappograph-dicgen TABLE FOLDER" << std::endl;
        return 2;
    }
    const QString tablePath = QString::fromLocal8Bit(argv[1]);
    const QDir folder(QString::fromLocal8Bit(argv[2]));

    const text::ReadResult read = text::readTextFile(tablePath);
    if (!read.ok) return fail(read.error);

    std::vector<dicgen::Dictionary> dictionaries;
    try {
        // Parsing and generating both finish before the first write, so a TableError from either
        // leaves the folder untouched.
        dictionaries = dicgen::generateDictionaries(dicgen::parseMorseTable(read.content.text));
    } catch (const dicgen::TableError& error) {
        return fail(tablePath + QStringLiteral(": ") + QString::fromStdString(error.what()));
    }

    for (const dicgen::Dictionary& dictionary : dictionaries) {
        const QString path = folder.filePath(dictionary.fileName);
        const text::WriteResult written =
            text::writeFileAtomically(path, dicgen::dictionaryFileBytes(dictionary));
        // A failed write stops the run, but the dictionaries written in earlier rounds stay in the
        // folder.
        if (!written.ok) return fail(written.error);
        std::cout << "wrote " << path.toStdString() << " (" << dictionary.pairs.size() << " pairs)"
                  << std::endl;
    }
    return 0;
}
