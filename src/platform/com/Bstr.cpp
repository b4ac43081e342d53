/*
 * Builds length-prefixed UTF-16 strings on malloc. A block starts with a four-byte count of bytes,
 * and the pointer handed out is that of the characters just after it; the length and free
 * functions step back over the count to reach it.
 */
#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>

namespace com {
namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

std::uint32_t lengthOf(const char16_t* text) {
    std::uint32_t n = 0;
    while (text[n] != u'\0') ++n;
    return n;
}

}  // namespace

extern "C" {

BSTR SysAllocString(const char16_t* text) {
    if (!text) return nullptr;
    return SysAllocStringLen(text, lengthOf(text));
}

BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length) {
    // Keeps prefix, characters and terminator within 32 bits: the largest length let through is
    // 2147483644, which makes 4294967288 bytes and a block of 4294967294.
    if (length > (UINT32_MAX - kPrefix) / sizeof(char16_t) - 1) return nullptr;
    const std::uint32_t bytes = length * sizeof(char16_t);
    auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(char16_t)));
    if (!block) return nullptr;
    // Copied bytewise, since the count is read and written through a char pointer.
    std::memcpy(block, &bytes, kPrefix);
    auto* chars = reinterpret_cast<char16_t*>(block + kPrefix);
    if (text) {
        std::memcpy(chars, text, bytes);
    } else {
        std::memset(chars, 0, bytes);
    }
    chars[length] = u'\0';
    return chars;
}

void SysFreeString(BSTR bstr) {
    if (bstr) std::free(reinterpret_cast<char*>(bstr) - kPrefix);
}

std::uint32_t SysStringLen(BSTR bstr) {
    if (!bstr) return 0;
    std::uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<const char*>(bstr) - kPrefix, kPrefix);
    return bytes / sizeof(char16_t);
}

}  // extern "C"

QString fromBstr(BSTR bstr) {
    return QString::fromUtf16(bstr, qsizetype(SysStringLen(bstr)));
}

BSTR toBstr(const QString& text) {
    return SysAllocStringLen(reinterpret_cast<const char16_t*>(text.utf16()), std::uint32_t(text.size()));
}

}  // namespace com
