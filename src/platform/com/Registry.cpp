/*
 * Keeps a per-user registry of component classes in an INI file and creates objects from the
 * libraries named there. registerServerLibrary loads a library and calls the entry point it
 * exports for registering or unregistering itself, while registerServer and unregisterServer write
 * and delete the registry sections. CoCreateInstance reads the library path back, loads the
 * library and asks its class factory for the object. Failures come back as an HRESULT, with a
 * readable reason when the caller passed a string for it.
 */
#include "platform/com/Registry.h"

#include "platform/com/ComPtr.h"
#include "platform/com/Interfaces.h"
#include "platform/com/ServerExports.h"
#include "platform/profile/Profile.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace com {
namespace {

constexpr qsizetype kLongestPath = 4096;

// Lets a caller return the code and store the reason in one statement; a null reason means that
// only the code is wanted.
HRESULT failure(HRESULT hr, QString* reason, const QString& why) {
    if (reason) *reason = why;
    return hr;
}

// dlerror() clears the message it returns, so this must be called once, directly after the failed
// call and before another dl function.
QString lastDlError() {
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

// dladdr names the loaded file that contains the address, which is how a library learns its own
// path. The path is made absolute because CoCreateInstance refuses relative ones. A null or
// unknown address gives an empty string.
QString libraryContaining(const void* address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname) return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

// A folder, a pipe or a device is refused before it is loaded (loading a pipe would wait for
// a writer); a missing file is left to the loader, which says so.
QString refusalToLoad(const QString& library) {
    // QFileInfo follows symbolic links, so a link to an ordinary file passes.
    const QFileInfo info(library);
    if (info.isDir()) return QStringLiteral("%1 is a folder, not a file").arg(library);
    if (info.exists() && !info.isFile()) return QStringLiteral("%1 is not an ordinary file").arg(library);
    return {};
}

// What the library tells about its failed registration, if it tells anything.
QString problemToldBy(void* library) {
    // The export is optional: without it, or when it returns null, the result is empty and the
    // failure message simply ends earlier.
    const auto told = reinterpret_cast<ComServerRegistrationProblemFunction>(dlsym(library, kComServerRegistrationProblem));
    const char* problem = told ? told() : nullptr;
    return problem ? QString::fromUtf8(problem) : QString();
}

struct RegistryEntry {
    QString section;
    QString key;
    QString value;
};

}  // namespace

QString registryFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is ignored like an empty one, since the registry would otherwise move with
    // the current folder. With the home folder /home/user the file is
    // /home/user/.config/Tappograph/components.ini.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return QDir(base).filePath(QStringLiteral("Tappograph/components.ini"));
}

// Registration, lookup and removal all build their section names here, so they agree on the
// spelling of a GUID.
QString classSection(const CLSID& clsid) { return QStringLiteral("CLSID\\") + formatGuid(clsid); }
QString interfaceSection(const IID& iid) { return QStringLiteral("Interface\\") + formatGuid(iid); }
QString typeLibSection(const GUID& libid) { return QStringLiteral("TypeLib\\") + formatGuid(libid); }

// Returns only the path and not how the read went, which is why CoCreateInstance checks the file
// itself when the path is empty.
QString registeredServer(const CLSID& clsid) {
    QString path;
    profile::getPrivateProfileString(classSection(clsid), QStringLiteral("InprocServer32"), QString(),
                                     path, kLongestPath + 1, registryFilePath());
    return path;
}

// Goes from registered path to loaded library, exported function, class factory and object, and
// each step that fails returns its own reason. The out pointer is cleared before the first of
// them, so an early return leaves null there and not an old value. On success the caller owns the
// new reference.
HRESULT CoCreateInstance(const CLSID& clsid, const IID& iid, void** out, QString* reason) {
    if (!out) return E_POINTER;
    *out = nullptr;
    const QString path = registeredServer(clsid);
    // Without this check a registry that exists but cannot be read would be reported as a class
    // that is not registered. A file that does not exist goes on to that ordinary message.
    if (path.isEmpty() && QFileInfo::exists(registryFilePath())) {
        if (const text::ReadResult registry = text::readTextFile(registryFilePath()); !registry.ok) {
            return failure(REGDB_E_CLASSNOTREG, reason,
                           QStringLiteral("The component registry cannot be read: %1").arg(registry.error));
        }
    }
    if (path.isEmpty()) {
        return failure(REGDB_E_CLASSNOTREG, reason,
                       QStringLiteral("The class %1 is not registered in %2.")
                           .arg(formatGuid(clsid), registryFilePath()));
    }
    // What a relative path loads would depend on the current folder or the loader's search path,
    // so it is refused before dlopen sees it.
    if (QDir::isRelativePath(path)) {
        return failure(CLASS_E_CLASSNOTAVAILABLE, reason,
                       QStringLiteral("The class %1 is registered without an absolute path (%2).")
                           .arg(formatGuid(clsid), path));
    }
    // Never closed: objects and the code behind them live as long as the process.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // With RTLD_NOW a library that has unresolved functions fails here, with the loader's message,
    // and not later at the first call of one.
    if (!library) {
        return failure(CLASS_E_CLASSNOTAVAILABLE, reason,
                       QStringLiteral("Cannot load %1: %2").arg(path, lastDlError()));
    }
    const auto getClassObject =
        reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, kDllGetClassObject));
    if (!getClassObject) {
        return failure(CLASS_E_CLASSNOTAVAILABLE, reason,
                       QStringLiteral("%1 does not export %2.").arg(path, QLatin1String(kDllGetClassObject)));
    }
    // The holder releases the factory on every return below; the factory is needed only until the
    // object is made.
    ComPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(&clsid, &IID_IClassFactory, factory.putVoid());
    // A success code without a factory becomes E_FAIL, so the caller cannot take it for success;
    // the reason still describes the code the library gave.
    if (failed(hr) || !factory) {
        return failure(failed(hr) ? hr : E_FAIL, reason,
                       QStringLiteral("%1 gives no class factory for %2: %3")
                           .arg(path, formatGuid(clsid), describeHResult(hr)));
    }
    // The null first argument asks for an object that is not aggregated into another.
    hr = factory->CreateInstance(nullptr, iid, out);
    if (failed(hr)) {
        return failure(hr, reason,
                       QStringLiteral("%1 cannot create an object of %2 with interface %3: %4")
                           .arg(path, formatGuid(clsid), formatGuid(iid), describeHResult(hr)));
    }
    return hr;
}

HRESULT registerServerLibrary(const QString& library, bool unregister, QString* reason) {
    if (library.isEmpty()) return failure(CLASS_E_CLASSNOTAVAILABLE, reason, QStringLiteral("no library named"));
    if (const QString refused = refusalToLoad(library); !refused.isEmpty()) {
        return failure(CLASS_E_CLASSNOTAVAILABLE, reason, QStringLiteral("Cannot load %1").arg(refused));
    }
    void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return failure(CLASS_E_CLASSNOTAVAILABLE, reason, QStringLiteral("Cannot load %1: %2").arg(library, lastDlError()));
    }
    // Both entry points take no arguments and return an HRESULT, so one function type serves for
    // either name.
    const char* entry = unregister ? kDllUnregisterServer : kDllRegisterServer;
    const auto call = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, entry));
    if (!call) {
        return failure(CLASS_E_CLASSNOTAVAILABLE, reason,
                       QStringLiteral("%1 does not export %2, so it is not a self-registering library")
                           .arg(library, QLatin1String(entry)));
    }
    const HRESULT hr = call();
    if (failed(hr)) {
        // Asked only after a failure, while the library is still loaded, because the text may lie
        // in its memory until it is copied into a QString.
        const QString problem = problemToldBy(handle);
        return failure(hr, reason,
                       QStringLiteral("%1 in %2 failed: %3%4")
                           .arg(QLatin1String(entry), library, describeHResult(hr),
                                problem.isEmpty() ? QString() : QStringLiteral(": ") + problem));
    }
    // Passed on unchanged, so that S_FALSE from an unregistering library reaches the caller.
    return hr;
}

HRESULT registerServer(const ServerRegistration& server, QString* problem) {
    const QString library = libraryContaining(server.addressInLibrary);
    const QString file = registryFilePath();
    if (library.isEmpty()) return failure(SELFREG_E_CLASS, problem, QStringLiteral("The library cannot find its own file"));
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath also succeeds when the folder is already there, so only the first registration has to
    // create it.
    if (!QDir().mkpath(folder)) {
        return failure(SELFREG_E_CLASS, problem, QStringLiteral("Cannot create the folder %1").arg(folder));
    }

    const QString clsid = classSection(server.clsid);
    const QString iid = interfaceSection(server.iid);
    const QString libid = typeLibSection(server.libid);
    const QString libidText = formatGuid(server.libid);
    // The class and interface sections refer to the type library by its GUID, and the third
    // section holds its path. InprocServer32 is the key that registeredServer reads, so the two
    // spellings must stay the same.
    const RegistryEntry entries[] = {
        {clsid, QStringLiteral("Name"), server.className},
        {clsid, QStringLiteral("InprocServer32"), library},
        {clsid, QStringLiteral("ThreadingModel"), server.threadingModel},
        {clsid, QStringLiteral("ProgID"), server.progId},
        {clsid, QStringLiteral("TypeLib"), libidText},
        {iid, QStringLiteral("Name"), server.interfaceName},
        {iid, QStringLiteral("TypeLib"), libidText},
        {iid, QStringLiteral("TypeLibVersion"), server.typeLibVersion},
        {libid, QStringLiteral("Name"), server.typeLibName},
        {libid, QStringLiteral("Version"), server.typeLibVersion},
        {libid, QStringLiteral("Path"), library},
    };
    // Stops at the first failed write, with the entries before it already in the file; registering
    // again writes the same keys.
    for (const RegistryEntry& e : entries) {
        const profile::WriteOutcome written = profile::writePrivateProfileString(e.section, e.key, e.value, file);
        if (!written.ok) return failure(SELFREG_E_CLASS, problem, written.error);
    }
    return S_OK;
}

// Works from the three GUIDs alone and does not compare the stored path with the calling library.
HRESULT unregisterServer(const ServerRegistration& server, QString* problem) {
    const QString file = registryFilePath();
    bool removed = false;
    for (const QString& section :
         {classSection(server.clsid), interfaceSection(server.iid), typeLibSection(server.libid)}) {
        const profile::WriteOutcome deleted = profile::deletePrivateProfileSection(section, file);
        if (!deleted.ok) return failure(SELFREG_E_CLASS, problem, deleted.error);
        // One deleted section is enough for S_OK: if only the interface section was left, the flag
        // turns true at the second step and stays so. S_FALSE means that none of the three was
        // there.
        removed = removed || deleted.changed;
    }
    return removed ? S_OK : S_FALSE;
}

}  // namespace com
