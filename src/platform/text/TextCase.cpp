#include "platform/text/TextCase.h"

#include <cstdint>
#include <cstring>

namespace text {

namespace {

// False only when no character of the text can change: four characters at a time, any of them
// from 0x80 up or (all being below 0x80) any from u'a' up sends the text to the case tables.
bool mayChange(const QString& text) {
    const char16_t* chars = QStringView(text).utf16();
    const qsizetype length = text.size();
    constexpr uint64_t kHigh = 0xFF80'FF80'FF80'FF80u;
    constexpr uint64_t kToA = 0x001F'001F'001F'001Fu;  // c + 0x1F reaches 0x80 exactly from u'a' up
    constexpr uint64_t kBit7 = 0x0080'0080'0080'0080u;
    qsizetype i = 0;
    for (; i + 4 <= length; i += 4) {
        uint64_t four;
        std::memcpy(&four, chars + i, sizeof four);
        if ((four & kHigh) || ((four + kToA) & kBit7)) return true;
    }
    for (; i < length; ++i) {
        if (chars[i] >= 0x80 || (chars[i] >= u'a' && chars[i] <= u'z')) return true;
    }
    return false;
}

}  // namespace

QString upperCased(const QString& text) { return mayChange(text) ? text.toUpper() : text; }

QString upperCased(QString&& text) { return mayChange(text) ? std::move(text).toUpper() : std::move(text); }

}  // namespace text
