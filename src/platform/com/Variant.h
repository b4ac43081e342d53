#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace com {

class IUnknown;
class IDispatch;

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_BYREF = 0x4000,
};

// Sizes the union as COM does (two pointers), so VARIANT is 24 bytes on 64-bit systems.
struct VariantRecord {
    void* pvRecord;
    void* pRecInfo;
};

struct VARIANT {
    VARTYPE vt;
    std::uint16_t wReserved1;
    std::uint16_t wReserved2;
    std::uint16_t wReserved3;
    union {
        std::int16_t iVal;
        std::int32_t lVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        std::int16_t* piVal;
        std::int32_t* plVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        VARIANT* pvarVal;
        void* byref;
        VariantRecord record;
    };
};

static_assert(offsetof(VARIANT, vt) == 0);
static_assert(offsetof(VARIANT, wReserved1) == 2);
static_assert(offsetof(VARIANT, wReserved3) == 6);
static_assert(offsetof(VARIANT, lVal) == 8);
static_assert(offsetof(VARIANT, bstrVal) == 8);
static_assert(offsetof(VARIANT, dblVal) == 8);
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*));
static_assert(sizeof(void*) != 8 || sizeof(VARIANT) == 24);

extern "C" {
void VariantInit(VARIANT* v);
// Frees what the variant owns (a BSTR, an interface reference) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* v);
}

// The ordinary conversion of a variant to text: numbers in decimal, booleans "True"/"False",
// empty "", references followed. Other types give DISP_E_TYPEMISMATCH; a reference to a variant
// that is again a reference to a variant, E_INVALIDARG (so a cycle of references ends).
HRESULT variantToString(const VARIANT& v, QString& out);

// Variants that refer to the caller's own storage (for by-reference arguments of Invoke).
VARIANT byRefVariant(BSTR* slot);
VARIANT byRefVariant(VARIANT* target);

// Owns one VARIANT and clears it with the holder.
class Variant {
public:
    Variant() { VariantInit(&v_); }
    explicit Variant(const QString& text);
    explicit Variant(std::int32_t value);
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&v_); }

    VARIANT* get() { return &v_; }
    const VARIANT* get() const { return &v_; }

private:
    VARIANT v_;
};

}  // namespace com
