/*
 * Hands a method the pointers its by-reference parameters need, looking through a by-reference
 * variant first. A string argument ends as the caller's own slot, as a converted copy, or as a
 * refusal that also reports which argument was at fault.
 */
#include "platform/com/DispatchArguments.h"

namespace com {

VARIANT* DispatchArguments::variant(std::uint32_t position) {
    VARIANT& arg = at(position);
    if (arg.vt == (VT_BYREF | VT_VARIANT) && arg.pvarVal) return arg.pvarVal;
    return &arg;
}

HRESULT DispatchArguments::string(std::uint32_t position, BSTR*& slot) {
    slot = nullptr;
    VARIANT& arg = *variant(position);
    if (arg.vt == (VT_BYREF | VT_BSTR)) {
        if (!arg.pbstrVal) return refuse(position, E_POINTER);
        slot = arg.pbstrVal;
        return S_OK;
    }
    // The address differs only when variant() followed a reference; a string passed by value goes
    // on to be copied.
    if (arg.vt == VT_BSTR && &arg != &at(position)) {
        slot = &arg.bstrVal;  // a string inside a by-reference variant: the caller's own
        return S_OK;
    }
    if (arg.vt & VT_BYREF) return refuse(position, DISP_E_TYPEMISMATCH);
    const HRESULT hr = copyOf(arg, slot);
    return failed(hr) ? refuse(position, hr) : hr;
}

HRESULT DispatchArguments::refuse(std::uint32_t position, HRESULT hr) {
    // Turns call order back into DISPPARAMS order: of three arguments, position 0 is index 2.
    if (argumentError_) *argumentError_ = params_.cArgs - 1 - position;
    return hr;
}

HRESULT DispatchArguments::copyOf(const VARIANT& value, BSTR*& slot) {
    QString text;
    const HRESULT hr = variantToString(value, text);
    if (failed(hr)) return hr;
    copies_.emplace_back(text);
    slot = copies_.back().ref();
    return S_OK;
}

}  // namespace com
