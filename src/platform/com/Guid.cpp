/*
 * Converts GUIDs to and from their 38-character braced text. Parsing checks length, braces and
 * dashes first, so the fixed offsets read afterwards lie inside the text, and one wrong digit
 * makes the whole result empty.
 */
#include "platform/com/Guid.h"

#include <array>

namespace com {
namespace {

// Counted from the opening brace at 0: eight digits fill 1 to 8, so the first dash is at 9.
constexpr std::array<int, 4> kDashes = {9, 14, 19, 24};
constexpr qsizetype kTextLength = 38;

// Does no bounds check, so the range must lie within the text; eight digits are the most that fit
// the result.
std::optional<std::uint32_t> hexAt(QStringView text, qsizetype from, qsizetype digits) {
    std::uint32_t value = 0;
    for (qsizetype i = from; i < from + digits; ++i) {
        const char16_t c = text[i].unicode();
        std::uint32_t nibble;
        if (c >= u'0' && c <= u'9') nibble = c - u'0';
        else if (c >= u'a' && c <= u'f') nibble = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') nibble = c - u'A' + 10;
        else return std::nullopt;
        // The leading digit comes first: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = (value << 4) | nibble;
    }
    return value;
}

bool hasFrame(QStringView text) {
    if (text.size() != kTextLength || text.front() != u'{' || text.back() != u'}') return false;
    for (int dash : kDashes) {
        if (text[dash] != u'-') return false;
    }
    return true;
}

}  // namespace

QString formatGuid(const GUID& g) {
    auto hex = [](std::uint32_t value, int digits) {
        return QStringLiteral("%1").arg(value, digits, 16, QChar(u'0')).toUpper();
    };
    QString text = u'{' + hex(g.Data1, 8) + u'-' + hex(g.Data2, 4) + u'-' + hex(g.Data3, 4) + u'-';
    for (int i = 0; i < 8; ++i) {
        // Splits Data4 into two bytes and six, which puts this dash at 24.
        if (i == 2) text += u'-';
        text += hex(g.Data4[i], 2);
    }
    return text + u'}';
}

std::optional<GUID> parseGuid(QStringView text) {
    if (!hasFrame(text)) return std::nullopt;
    const auto d1 = hexAt(text, 1, 8);
    const auto d2 = hexAt(text, 10, 4);
    const auto d3 = hexAt(text, 15, 4);
    if (!d1 || !d2 || !d3) return std::nullopt;
    GUID guid{*d1, std::uint16_t(*d2), std::uint16_t(*d3), {}};
    // Data4: two bytes before the last dash, six after it.
    constexpr std::array<qsizetype, 8> kByteAt = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        const auto byte = hexAt(text, kByteAt[i], 2);
        if (!byte) return std::nullopt;
        guid.Data4[i] = std::uint8_t(*byte);
    }
    return guid;
}

}  // namespace com
