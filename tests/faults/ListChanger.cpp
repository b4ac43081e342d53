// Test helper: another instance of the program changing the dictionary list in the user's
// settings store, as its dictionary manager does.
//   append FILE NAME          adds an entry
//   delete FILE NAME          removes that entry
//   append-many PREFIX COUNT  adds PREFIX1 .. PREFIX<COUNT> (files /PREFIX<n>.dic), one by one
//   hold MS                   holds the list's lock for MS milliseconds ("held" on standard
//                             output once it has it)
// A refused change ends it with exit code 1 and the list's message on standard error.
#include "dictionaries/DicList.h"
#include "platform/settings/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

int refused(const diclist::Failure& failure) {
    std::fprintf(stderr, "%s\n", qPrintable(failure.description));
    return 1;
}

diclist::Outcome remove(SettingsStore& store, const QString& file, const QString& name) {
    const diclist::Entry entry{file, name};
    return diclist::deleteDic(store, entry, int(diclist::readEntries(store).indexOf(entry)) + 1);
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString command = arguments.value(0);
    SettingsStore store;
    if (arguments.size() == 3 && (command == "append" || command == "delete")) {
        const diclist::Outcome failed = command == "append" ? diclist::appendDic(store, arguments[1], arguments[2])
                                                            : remove(store, arguments[1], arguments[2]);
        return failed ? refused(*failed) : 0;
    }
    if (arguments.size() == 3 && command == "append-many") {
        const int count = arguments[2].toInt();
        for (int n = 1; n <= count; ++n) {
            const QString name = arguments[1] + QString::number(n);
            if (const diclist::Outcome failed = diclist::appendDic(store, "/" + name + ".dic", name)) return refused(*failed);
        }
        return 0;
    }
    if (arguments.size() == 2 && command == "hold") {
        const SettingsStore::Lock lock(store);
        if (!lock.isHeld()) return 1;
        std::printf("held\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(arguments[1].toInt()));
        return 0;
    }
    std::fprintf(stderr, "usage: %s append|delete FILE NAME | append-many PREFIX COUNT | hold MS\n", argv[0]);
    return 2;
}
