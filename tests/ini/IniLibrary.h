#pragma once

#include "platform/com/HResult.h"

#include <QString>

// The built libIni.so, loaded the way a registration tool loads it.
namespace ini_test {

QString libraryPath();
void* library();
// Calls one of the library's parameterless exports (DllRegisterServer and the like).
com::HRESULT callExport(const char* name);

}  // namespace ini_test
