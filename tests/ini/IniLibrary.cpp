/*
 * Loads the built libIni.so at run time and calls its exports by name, throwing std::runtime_error
 * when the library or a symbol cannot be found.
 */
#include "IniLibrary.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>
#include <stdexcept>

namespace ini_test {

QString libraryPath() { return QDir(testing_support::binDir()).filePath(QStringLiteral("libIni.so")); }

void* library() {
    // Opening a library that is already loaded gives the same handle, so repeated calls share one
    // copy and its static state.
    void* handle = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(dlerror());
    return handle;
}

com::HRESULT callExport(const char* name) {
    // The cast is unchecked: name must be an export that takes no arguments and returns an
    // HRESULT.
    const auto function = reinterpret_cast<com::HRESULT (*)()>(dlsym(library(), name));
    if (!function) throw std::runtime_error(std::string("no export ") + name);
    return function();
}

}  // namespace ini_test
