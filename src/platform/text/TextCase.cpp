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

bool isAscii(const QString& text) {
    const char16_t* chars = QStringView(text).utf16();
    const qsizetype length = text.size();
    qsizetype i = 0;
    for (uint64_t four; i + 4 <= length; i += 4) {
        std::memcpy(&four, chars + i, sizeof four);
        if (four & 0xFF80'FF80'FF80'FF80u) return false;
    }
    for (; i < length; ++i) {
        if (chars[i] >= 0x80) return false;
    }
    return true;
}

// Plain ASCII needs no case tables: a to z become A to Z, as toUpper turns them.
QString upperCasedAscii(QString&& text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z') c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    }
    return std::move(text);
}

// A surrogate that is not half of a pair.
bool isLoneSurrogate(const QString& text, qsizetype at) {
    const QChar c = text[at];
    if (c.isLowSurrogate()) return !(at > 0 && text[at - 1].isHighSurrogate());
    if (c.isHighSurrogate()) return !(at + 1 < text.size() && text[at + 1].isLowSurrogate());
    return false;
}

// QString::toUpper turns a surrogate that is not half of a pair into U+FFFD, but only once it
// has changed a letter before it (and not at the very end); so the text is upper-cased piece by
// piece between such surrogates, which stay as they are. Upper-casing is then the same
// character by character, which the incremental conversion relies on.
QString upperCasedAroundLoneSurrogates(const QString& text) {
    QString result;
    qsizetype from = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isLoneSurrogate(text, at)) continue;
        if (from == 0) result.reserve(text.size());
        result += text.sliced(from, at - from).toUpper();
        result += text[at];
        from = at + 1;
    }
    if (from == 0) return text.toUpper();
    result += text.sliced(from).toUpper();
    return result;
}

}  // namespace

QString upperCased(const QString& text) {
    if (!mayChange(text)) return text;
    if (isAscii(text)) return upperCasedAscii(QString(text));
    return upperCasedAroundLoneSurrogates(text);
}

QString upperCased(QString&& text) {
    if (!mayChange(text)) return std::move(text);
    if (isAscii(text)) return upperCasedAscii(std::move(text));
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (isLoneSurrogate(text, at)) return upperCasedAroundLoneSurrogates(text);
    }
    return std::move(text).toUpper();
}

}  // namespace text
