// Test helper: a program that saves one file again and again, as a user saving a large
// document does, until it is killed. Arguments: PATH SIZE; each save writes SIZE bytes of one
// letter, the letters taking turns, and the first save is announced with "saving" on standard
// output.
#include "platform/text/TextFile.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PATH SIZE\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const qsizetype size = QByteArray(argv[2]).toLongLong();
    std::printf("saving\n");
    std::fflush(stdout);
    for (char letter = 'a';; letter = letter == 'z' ? 'a' : char(letter + 1)) {
        const text::WriteResult written = text::writeFileAtomically(path, QByteArray(size, letter));
        if (!written.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(written.error));
            return 1;
        }
    }
}
