// The library's exports: the four entry points of a component server, its version information
// and its type-library description.

#include "ini/IniInterface.h"
#include "ini/IniModule.h"
#include "ini/RWIni.h"
#include "platform/com/Registry.h"
#include "platform/com/ServerExports.h"

#include <QByteArray>

#include <cstring>

using namespace com;

namespace {

// Hands out RWIni objects to COM clients. It has no count of its own: its references and locks go
// into the module's count, the same one that living RWIni objects hold.
class ClassFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is one static object; a reference to it keeps the library loaded.
    std::uint32_t AddRef() override {
        ini::module::addLock();
        // The figure is a constant, as COM callers may use the returned count for tests only.
        // Release likewise reports 1, since the static factory is not deleted.
        return 2;
    }
    std::uint32_t Release() override {
        ini::module::releaseLock();
        return 1;
    }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // RWIni answers for its own identity and cannot pass its IUnknown calls on to an outer
        // object.
        if (outer) return CLASS_E_NOAGGREGATION;
        return ini::RWIni::create(iid, out);
    }
    // Each locking call needs one unlocking call. A lock left over keeps the count above zero, so
    // DllCanUnloadNow goes on answering S_FALSE.
    HRESULT LockServer(std::int32_t lock) override {
        if (lock) {
            ini::module::addLock();
        } else {
            ini::module::releaseLock();
        }
        return S_OK;
    }
};

ClassFactory factory;

// Its address tells the registration which file the library was loaded from.
const char anchor = 0;

ServerRegistration registration() {
    return {ini::kClsidRWIni,
            QStringLiteral("RWIni"),
            QStringLiteral("Ini.RWIni"),
            QStringLiteral("Apartment"),
            ini::kIidRWIni,
            QStringLiteral("_RWIni"),
            ini::kLibidIni,
            QStringLiteral("Ini"),
            QStringLiteral("1.0"),
            &anchor};
}

QByteArray typeLibrary() {
    // Takes the 36 characters between the braces: 32 hexadecimal digits and four hyphens.
    auto id = [](const GUID& g) { return formatGuid(g).mid(1, 36).toLatin1(); };
    // The member ids, parameter order and types are written out by hand and have to change
    // together with IniInterface.h. Only the three GUIDs come from its constants.
    return "[uuid(" + id(ini::kLibidIni) + "), version(1.0), lcid(1033)]\n"
           "library Ini\n"
           "{\n"
           "    [uuid(" + id(ini::kIidRWIni) + "), hidden, dual, nonextensible, oleautomation]\n"
           "    interface _RWIni : IDispatch\n"
           "    {\n"
           "        [id(0x60030000)] HRESULT ReadINI([in, out] VARIANT* Section, [in, out] VARIANT* KeyName,\n"
           "                                         [in, out] BSTR* filename, [out, retval] BSTR* result);\n"
           "        [id(0x60030001)] HRESULT WriteINI([in, out] BSTR* sSection, [in, out] BSTR* sKeyName,\n"
           "                                          [in, out] BSTR* sNewString, [in, out] VARIANT* sFileName,\n"
           "                                          [out, retval] short* result);\n"
           "    };\n"
           "\n"
           "    [uuid(" + id(ini::kClsidRWIni) + ")]\n"
           "    coclass RWIni\n"
           "    {\n"
           "        [default] interface _RWIni;\n"
           "    };\n"
           "};\n";
}

}  // namespace

// The out pointer is cleared before the class is checked, so a refused class leaves null there. On
// success the factory's QueryInterface has added a lock, which the caller gives back with Release.
TAPPOGRAPH_COM_EXPORT HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** out) {
    if (!clsid || !iid || !out) return E_POINTER;
    *out = nullptr;
    if (*clsid != ini::kClsidRWIni) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(*iid, out);
}

// S_FALSE is a success code too, so a caller has to compare with S_OK.
TAPPOGRAPH_COM_EXPORT HRESULT DllCanUnloadNow() { return ini::module::canUnload() ? S_OK : S_FALSE; }

namespace {

// Why the last registration call failed, for ComServerRegistrationProblem.
QByteArray& registrationProblem() {
    static QByteArray problem;
    return problem;
}

// Registering and unregistering share this wrapper, so the stored text belongs to the latest call
// of either. A success empties it, and an old failure is not reported again.
HRESULT keepingTheProblem(HRESULT (*call)(const ServerRegistration&, QString*)) {
    QString problem;
    const HRESULT hr = call(registration(), &problem);
    registrationProblem() = failed(hr) ? problem.toUtf8() : QByteArray();
    return hr;
}

}  // namespace

TAPPOGRAPH_COM_EXPORT HRESULT DllRegisterServer() { return keepingTheProblem(registerServer); }

TAPPOGRAPH_COM_EXPORT HRESULT DllUnregisterServer() { return keepingTheProblem(unregisterServer); }

// Gives null before the first call and after a successful one. The pointer is into the stored text
// and lasts only until the next registration call.
TAPPOGRAPH_COM_EXPORT const char* ComServerRegistrationProblem() {
    return registrationProblem().isEmpty() ? nullptr : registrationProblem().constData();
}

TAPPOGRAPH_COM_EXPORT const char* ComServerVersionValue(const char* name) {
    static constexpr const char* kEntries[][2] = {
        {"FileVersion", "1.00"},
        {"ProductVersion", "1.00"},
        {"ProductName", "Ini"},
        {"InternalName", "Ini"},
        {"OriginalFilename", INI_FILE_NAME},
        {"OLESelfRegister", ""},
    };
    if (!name) return nullptr;
    // Names must match in case. "OLESelfRegister" is found with an empty value, which differs from
    // the null given for an unknown name.
    for (const auto& [entry, value] : kEntries) {
        if (std::strcmp(entry, name) == 0) return value;
    }
    return nullptr;
}

TAPPOGRAPH_COM_EXPORT const char* ComServerTypeLibrary() {
    // Built at the first call and then kept, so the returned pointer stays valid while the library
    // is loaded.
    static const QByteArray text = typeLibrary();
    return text.constData();
}
