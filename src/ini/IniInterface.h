#pragma once

// The interface of the Ini library's one class, RWIni, and its identifiers. A client includes
// this header, creates the object with com::CoCreateInstance(kClsidRWIni, kIidRWIni, ...) and
// calls it through the interface; it does not link the library.

#include "platform/com/Interfaces.h"

#include <cstdint>

namespace ini {

inline constexpr com::CLSID kClsidRWIni = {
    0xA1F68804, 0x2929, 0x4360, {0xAD, 0x07, 0x57, 0x39, 0x5E, 0x6F, 0xD5, 0x9B}};
inline constexpr com::IID kIidRWIni = {
    0x159BA39A, 0xFDB4, 0x48F1, {0xB8, 0x08, 0x9B, 0x49, 0xDF, 0x2F, 0xE1, 0xA3}};
inline constexpr com::GUID kLibidIni = {
    0x319A6235, 0x8FB6, 0x49B9, {0x8E, 0x0D, 0x2F, 0xD4, 0x7C, 0x0C, 0x80, 0xC0}};

inline constexpr com::DISPID kDispIdReadINI = 0x60030000;
inline constexpr com::DISPID kDispIdWriteINI = 0x60030001;

// Reads and writes single values of INI files. Every parameter is by reference; the strings
// passed by reference come back holding their own text in a new BSTR. Both methods succeed
// at the COM level unless an argument is a null pointer or a variant that does not convert to
// a string.
class _RWIni : public com::IDispatch {
public:
    // Slot 7. `*result` receives a new BSTR the caller frees: the value of `KeyName` in
    // `Section` of `filename`, at most 254 characters, or "" when the file, section or key
    // is missing.
    virtual com::HRESULT ReadINI(com::VARIANT* Section, com::VARIANT* KeyName, com::BSTR* filename,
                                 com::BSTR* result) = 0;
    // Slot 8. Sets the value, creating the file, section or key as needed. `*result` is 0
    // whether the write succeeded or not.
    virtual com::HRESULT WriteINI(com::BSTR* sSection, com::BSTR* sKeyName, com::BSTR* sNewString,
                                  com::VARIANT* sFileName, std::int16_t* result) = 0;

protected:
    ~_RWIni() = default;
};

}  // namespace ini
