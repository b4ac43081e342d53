#pragma once

// The per-user class registry and object creation.
//
// The registry is an INI file, $XDG_CONFIG_HOME/Tappograph/components.ini (XDG_CONFIG_HOME
// defaults to ~/.config). A registered server library writes:
//
//   [CLSID\{class id}]   Name, InprocServer32 (absolute path of the library), ThreadingModel,
//                        ProgID, TypeLib
//   [Interface\{iid}]    Name, TypeLib, TypeLibVersion
//   [TypeLib\{lib id}]   Name, Version, Path

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <QString>

namespace com {

QString registryFilePath();

QString classSection(const CLSID& clsid);
QString interfaceSection(const IID& iid);
QString typeLibSection(const GUID& libid);

// The library registered for the class, or "" when the class is not registered.
QString registeredServer(const CLSID& clsid);

// Creates an object of a registered class and asks it for `iid`; `*out` receives the new
// reference. The server library is loaded on first use and stays loaded. An unregistered class
// gives REGDB_E_CLASSNOTREG; a library that cannot be loaded, or has no DllGetClassObject,
// CLASS_E_CLASSNOTAVAILABLE. On failure `reason`, when given, receives a message for the user.
HRESULT CoCreateInstance(const CLSID& clsid, const IID& iid, void** out, QString* reason = nullptr);

// What a server library registers about its one class.
struct ServerRegistration {
    CLSID clsid;
    QString className;
    QString progId;
    QString threadingModel;
    IID iid;
    QString interfaceName;
    GUID libid;
    QString typeLibName;
    QString typeLibVersion;
    // Any address inside the server library; dladdr finds the library's path from it.
    const void* addressInLibrary;
};

// Loads the server library `library` and calls its DllRegisterServer (DllUnregisterServer
// when `unregister`), as an installer does. An empty name, a folder, a pipe or a device is
// refused before anything is loaded (an empty name would load the program itself, a pipe would
// wait for a writer). A library that cannot be loaded or exports no such entry gives
// CLASS_E_CLASSNOTAVAILABLE; otherwise the entry's own result (S_FALSE from unregistering a
// library that was not registered). On failure `reason`, when given, receives a message for the
// user, with what the library tells about its failure. The library stays loaded.
HRESULT registerServerLibrary(const QString& library, bool unregister = false, QString* reason = nullptr);

// For the server's DllRegisterServer and DllUnregisterServer. Failures give SELFREG_E_CLASS,
// and `problem`, when given, receives why. Unregistering a server that was not registered
// gives S_FALSE.
HRESULT registerServer(const ServerRegistration& server, QString* problem = nullptr);
HRESULT unregisterServer(const ServerRegistration& server, QString* problem = nullptr);

}  // namespace com
