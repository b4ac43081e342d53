// tappograph-regsvr [-u] LIBRARY: registers a component library for this user (or, with -u,
// removes its registration) by calling its DllRegisterServer or DllUnregisterServer.

#include "platform/com/HResult.h"
#include "platform/com/Registry.h"

#include <QByteArray>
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

// The switch counts only in first place, and exactly one argument must remain after it. With "-u
// lib.so" argc is 3 and next becomes 2, so one is left and the call succeeds; a lone "-u" leaves
// none and "lib.so -u" leaves two, and both fail.
bool parse(int argc, char** argv, Request& request) {
    int next = 1;
    if (next < argc && std::strcmp(argv[next], "-u") == 0) {
        request.unregister = true;
        ++next;
    }
    if (argc - next != 1) return false;
    request.library = QFile::decodeName(argv[next]);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    if (!parse(argc, argv, request)) {
        std::fprintf(stderr, "usage: tappograph-regsvr [-u] LIBRARY\n");
        return 2;
    }
    // An empty name would load the program itself.
    if (request.library.isEmpty()) {
        std::fprintf(stderr, "tappograph-regsvr: no library named\nusage: tappograph-regsvr [-u] LIBRARY\n");
        return 2;
    }
    // dlopen looks for a name without a slash in the system's library folders, so a bare file name
    // is made absolute to mean the one in the current folder.
    request.library = QFileInfo(request.library).absoluteFilePath();
    QString reason;
    const com::HRESULT hr = com::registerServerLibrary(request.library, request.unregister, &reason);
    if (com::failed(hr)) {
        std::fprintf(stderr, "tappograph-regsvr: %s\n", reason.toLocal8Bit().constData());
        // Status 1 stands for a library that failed to load or register, 2 for a wrong command
        // line.
        return 1;
    }
    const QByteArray libraryName = request.library.toLocal8Bit();
    const QByteArray registry = com::registryFilePath().toLocal8Bit();
    // S_FALSE passes the failed() test above, so a removal that found nothing still ends with
    // status 0 and differs only in its message.
    if (request.unregister && hr == com::S_FALSE) {
        std::printf("Nothing to remove: %s was not registered in %s\n", libraryName.constData(), registry.constData());
    } else {
        std::printf("%s %s %s %s\n", request.unregister ? "Unregistered" : "Registered", libraryName.constData(),
                    request.unregister ? "from" : "in", registry.constData());
    }
    return 0;
}
