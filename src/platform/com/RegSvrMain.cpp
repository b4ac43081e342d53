// tappograph-regsvr [-u] LIBRARY: registers a component library for this user (or, with -u,
// removes its registration) by calling its DllRegisterServer or DllUnregisterServer.

#include "platform/com/HResult.h"
#include "platform/com/Registry.h"
#include "platform/com/ServerExports.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstring>

#include <dlfcn.h>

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

int fail(const QString& message) {
    std::fprintf(stderr, "tappograph-regsvr: %s\n", message.toLocal8Bit().constData());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    if (!parse(argc, argv, request)) {
        std::fprintf(stderr, "usage: tappograph-regsvr [-u] LIBRARY\n");
        return 2;
    }
    void* library = dlopen(QFile::encodeName(request.library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return fail(QStringLiteral("cannot load %1: %2").arg(request.library, QString::fromLocal8Bit(why ? why : "")));
    }
    const char* entry = request.unregister ? com::kDllUnregisterServer : com::kDllRegisterServer;
    const auto call = reinterpret_cast<com::DllRegisterServerFunction>(dlsym(library, entry));
    if (!call) {
        return fail(QStringLiteral("%1 does not export %2, so it is not a self-registering library")
                        .arg(request.library, QLatin1String(entry)));
    }
    if (const com::HRESULT hr = call(); com::failed(hr)) {
        return fail(QStringLiteral("%1 in %2 failed: %3")
                        .arg(QLatin1String(entry), request.library, com::describeHResult(hr)));
    }
    std::printf("%s %s %s %s\n", request.unregister ? "Unregistered" : "Registered",
                request.library.toLocal8Bit().constData(), request.unregister ? "from" : "in",
                com::registryFilePath().toLocal8Bit().constData());
    return 0;
}
