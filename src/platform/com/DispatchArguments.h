#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"
#include "platform/com/Interfaces.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <deque>

namespace com {

// The arguments of one IDispatch::Invoke call, in call order (DISPPARAMS holds them last
// first), turned into the pointers a method with by-reference parameters takes.
class DispatchArguments {
public:
    // `argumentError`, when given, receives the DISPPARAMS index of an argument that is refused.
    DispatchArguments(DISPPARAMS& params, std::uint32_t* argumentError)
        : params_(params), argumentError_(argumentError) {}

    // Positions below run from 0 to count() - 1.
    std::uint32_t count() const { return params_.cArgs; }

    // For a VARIANT* parameter: a by-reference variant gives the variant it refers to, anything
    // else the argument itself.
    VARIANT* variant(std::uint32_t position);

    // For a BSTR* parameter: a by-reference string (also inside a by-reference variant) gives
    // the caller's own slot, so that what the method stores there reaches the caller. Any other
    // value is converted into a string held by this object, and what is stored there is
    // dropped. A by-reference argument of another type gives DISP_E_TYPEMISMATCH.
    HRESULT string(std::uint32_t position, BSTR*& slot);

private:
    VARIANT& at(std::uint32_t position) { return params_.rgvarg[params_.cArgs - 1 - position]; }
    HRESULT refuse(std::uint32_t position, HRESULT hr);
    HRESULT copyOf(const VARIANT& value, BSTR*& slot);

    DISPPARAMS& params_;
    std::uint32_t* argumentError_;
    std::deque<Bstr> copies_;  // a deque keeps the slots in place as it grows
};

}  // namespace com
