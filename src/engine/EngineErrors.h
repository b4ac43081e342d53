#pragma once

// The engine's raised errors, shared by its conversions.

#include "platform/ErrorInfo.h"

#include <new>
#include <stdexcept>

namespace engine {

inline ErrorInfo outOfStringSpace() { return {errors::OutOfStringSpace, QStringLiteral("Lexiport"), QStringLiteral("Out of string space")}; }

[[noreturn]] inline void throwOutOfStringSpace() { throw RaisedError(outOfStringSpace()); }

// Runs `work`: a result past its limit (std::length_error) or an allocation that fails
// (std::bad_alloc) becomes RaisedError OutOfStringSpace "Out of string space".
template <typename Work>
auto outOfMemoryIsAnError(const Work& work) {
    try {
        return work();
    } catch (const std::length_error&) {
        throwOutOfStringSpace();
    } catch (const std::bad_alloc&) {
        throwOutOfStringSpace();
    }
}

}  // namespace engine
