// Test helper: a program instance that changes one setting again and again, as the speed box
// or the font dialog does. Arguments: KEY PREFIX COUNT; writes PREFIX1 .. PREFIX<COUNT> to
// KEY in section "options" of the user's settings store. A failed write ends it with exit
// code 1 and the store's message on standard error.
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s KEY PREFIX COUNT\n", argv[0]);
        return 2;
    }
    const QString key = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    SettingsStore store;
    for (int i = 1; i <= count; ++i) {
        if (!store.write(keys::section::Options, key, prefix + QString::number(i))) {
            std::fprintf(stderr, "%s\n", qPrintable(store.error()));
            return 1;
        }
    }
    return 0;
}
