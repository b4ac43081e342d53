#include "platform/com/Variant.h"

#include "platform/com/Interfaces.h"

#include <cstring>

namespace com {
namespace {

QString fromDouble(double d) {
    // Fifteen significant digits and an upper-case exponent, as the ordinary conversion writes.
    return QString::number(d, 'G', 15);
}

HRESULT referencedToString(const VARIANT& v, QString& out) {
    if (!v.byref) return E_POINTER;
    switch (v.vt & ~VT_BYREF) {
    case VT_I2: out = QString::number(*v.piVal); return S_OK;
    case VT_I4: out = QString::number(*v.plVal); return S_OK;
    case VT_R8: out = fromDouble(*v.pdblVal); return S_OK;
    case VT_BOOL: out = *v.pboolVal ? QStringLiteral("True") : QStringLiteral("False"); return S_OK;
    case VT_BSTR: out = fromBstr(*v.pbstrVal); return S_OK;
    // A reference to a variant reaches a value in one step: the variant it refers to must not
    // be a reference to a variant itself (as one that refers to itself would be).
    case VT_VARIANT:
        if (v.pvarVal->vt == (VT_BYREF | VT_VARIANT)) return E_INVALIDARG;
        return variantToString(*v.pvarVal, out);
    default: return DISP_E_TYPEMISMATCH;
    }
}

}  // namespace

extern "C" {

void VariantInit(VARIANT* v) { std::memset(static_cast<void*>(v), 0, sizeof(VARIANT)); }

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_POINTER;
    switch (v->vt) {
    case VT_BSTR: SysFreeString(v->bstrVal); break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
        if (v->punkVal) v->punkVal->Release();
        break;
    default: break;
    }
    VariantInit(v);
    return S_OK;
}

}  // extern "C"

HRESULT variantToString(const VARIANT& v, QString& out) {
    if (v.vt & VT_BYREF) return referencedToString(v, out);
    switch (v.vt) {
    case VT_EMPTY: out.clear(); return S_OK;
    case VT_I2: out = QString::number(v.iVal); return S_OK;
    case VT_I4: out = QString::number(v.lVal); return S_OK;
    case VT_R8: out = fromDouble(v.dblVal); return S_OK;
    case VT_BOOL: out = v.boolVal ? QStringLiteral("True") : QStringLiteral("False"); return S_OK;
    case VT_BSTR: out = fromBstr(v.bstrVal); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

VARIANT byRefVariant(BSTR* slot) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_BSTR;
    v.pbstrVal = slot;
    return v;
}

VARIANT byRefVariant(VARIANT* target) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = target;
    return v;
}

Variant::Variant(const QString& text) {
    VariantInit(&v_);
    v_.vt = VT_BSTR;
    v_.bstrVal = toBstr(text);
}

Variant::Variant(std::int32_t value) {
    VariantInit(&v_);
    v_.vt = VT_I4;
    v_.lVal = value;
}

}  // namespace com
