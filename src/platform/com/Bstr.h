#pragma once

#include <QString>

#include <cstdint>

namespace com {

// UTF-16 text preceded by a uint32 byte length and followed by a NUL. A null BSTR is the empty
// string. Allocated with malloc, so a BSTR made by one module may be freed by another.
using BSTR = char16_t*;

// With C linkage and visible, so that a component library linking this runtime exports them
// for its clients (which make the strings they hand it and free the ones they get back).
#if defined(_WIN32)
#define TAPPOGRAPH_STRING_API
#else
#define TAPPOGRAPH_STRING_API __attribute__((visibility("default")))
#endif

extern "C" {
TAPPOGRAPH_STRING_API BSTR SysAllocString(const char16_t* text);
// `length` characters; with a null `text` they are zeros.
TAPPOGRAPH_STRING_API BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length);
TAPPOGRAPH_STRING_API void SysFreeString(BSTR bstr);
// The length in characters, from the prefix (so embedded NULs count).
TAPPOGRAPH_STRING_API std::uint32_t SysStringLen(BSTR bstr);
}

QString fromBstr(BSTR bstr);
// A new BSTR the caller owns.
BSTR toBstr(const QString& text);

// Owns one BSTR and frees it with the holder.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const QString& text) : bstr_(toBstr(text)) {}
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : bstr_(other.release()) {}
    Bstr& operator=(Bstr&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~Bstr() { SysFreeString(bstr_); }

    BSTR get() const { return bstr_; }
    QString toQString() const { return fromBstr(bstr_); }
    // For a by-reference argument: the callee may free the BSTR and store a new one, which the
    // holder then owns.
    BSTR* ref() { return &bstr_; }
    // For an out argument: frees the current BSTR first.
    BSTR* out() {
        reset();
        return &bstr_;
    }
    BSTR release() {
        BSTR b = bstr_;
        bstr_ = nullptr;
        return b;
    }
    void reset(BSTR b = nullptr) {
        if (b != bstr_) SysFreeString(bstr_);
        bstr_ = b;
    }

private:
    BSTR bstr_ = nullptr;
};

}  // namespace com
