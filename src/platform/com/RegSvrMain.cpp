// tappograph-regsvr [-u] LIBRARY: registers a component library for this user (or, with -u,
// removes its registration) by calling its DllRegisterServer or DllUnregisterServer.

#include "platform/com/HResult.h"
#include "platform/com/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

struct Request {
    bool unregister = false;
    QString library;
};

bool parse(int argc, char** argv, Request& request) {
    int next = 1;
    if (next < argc && std::strcmp(argv[next], "-u") == 0) {
        request.unregister = true;
        ++next;
    }
    if (argc - next != 1) return false;
    request.library = QFileInfo(QFile::decodeName(argv[next])).absoluteFilePath();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    if (!parse(argc, argv, request)) {
        std::fprintf(stderr, "usage: tappograph-regsvr [-u] LIBRARY\n");
        return 2;
    }
    QString reason;
    if (com::failed(com::registerServerLibrary(request.library, request.unregister, &reason))) {
        std::fprintf(stderr, "tappograph-regsvr: %s\n", reason.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s %s %s %s\n", request.unregister ? "Unregistered" : "Registered",
                request.library.toLocal8Bit().constData(), request.unregister ? "from" : "in",
                com::registryFilePath().toLocal8Bit().constData());
    return 0;
}
