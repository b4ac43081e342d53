#pragma once

// What a component library exports, with C linkage, and how the runtime finds it.

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#if defined(_WIN32)
#define TAPPOGRAPH_COM_EXPORT extern "C" __declspec(dllexport)
#else
#define TAPPOGRAPH_COM_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace com {

using DllGetClassObjectFunction = HRESULT (*)(const CLSID* clsid, const IID* iid, void** out);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
using DllUnregisterServerFunction = HRESULT (*)();

inline constexpr char kDllGetClassObject[] = "DllGetClassObject";
inline constexpr char kDllCanUnloadNow[] = "DllCanUnloadNow";
inline constexpr char kDllRegisterServer[] = "DllRegisterServer";
inline constexpr char kDllUnregisterServer[] = "DllUnregisterServer";

// The library's version information: the value of one entry ("FileVersion", "ProductVersion",
// "ProductName", "InternalName", "OriginalFilename", "OLESelfRegister") in UTF-8, or null for
// an entry the library does not have.
using ComServerVersionValueFunction = const char* (*)(const char* name);
inline constexpr char kComServerVersionValue[] = "ComServerVersionValue";

// Why the library's last DllRegisterServer or DllUnregisterServer failed, in UTF-8, or null
// when it did not fail. Registration tools tell it with the failure's code.
using ComServerRegistrationProblemFunction = const char* (*)();
inline constexpr char kComServerRegistrationProblem[] = "ComServerRegistrationProblem";

// The library's type-library description, as IDL text in UTF-8.
using ComServerTypeLibraryFunction = const char* (*)();
inline constexpr char kComServerTypeLibrary[] = "ComServerTypeLibrary";

}  // namespace com
