#include "platform/text/TextCodec.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <cstring>

namespace text {
namespace {

// Windows-1251, bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F. The byte 0x98 has no
// character in the code page and maps to U+0098, so every byte survives a round trip.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char16_t windows1251ToUnicode(std::uint8_t byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return char16_t(0x0410 + (byte - 0xC0));
    return kHighHalf[byte - 0x80];
}

// Returns -1 when the character has no byte in the code page.
int unicodeToWindows1251(char16_t ch) {
    if (ch < 0x80) return ch;
    if (ch >= 0x0410 && ch <= 0x044F) return 0xC0 + (ch - 0x0410);
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == ch) return int(0x80 + i);
    }
    return -1;
}

bool hasUtf8Bom(const QByteArray& bytes) {
    return bytes.size() >= 3 && std::uint8_t(bytes[0]) == 0xEF && std::uint8_t(bytes[1]) == 0xBB &&
           std::uint8_t(bytes[2]) == 0xBF;
}

// UTF-8 to text, keeping a U+FEFF at the start: the caller has already dropped the one
// byte-order mark a file may have (QString::fromUtf8 would drop another).
QString fromUtf8KeepingBom(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

bool isAscii(const QByteArray& bytes) {
    for (const char b : bytes) {
        if (std::uint8_t(b) >= 0x80) return false;
    }
    return true;
}

// Whether `bytes` start with a UTF-16 byte-order mark and are whole 16-bit units; `bigEndian`
// tells which mark.
bool hasUtf16Bom(const QByteArray& bytes, bool& bigEndian) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0) return false;
    const std::uint8_t first = std::uint8_t(bytes[0]);
    const std::uint8_t second = std::uint8_t(bytes[1]);
    bigEndian = first == 0xFE;
    return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

QByteArray utf16Bytes(const QString& text, bool bigEndian) {
    QByteArray out(2 * (text.size() + 1), Qt::Uninitialized);
    auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
    const auto put = [bigEndian](std::uint8_t* at, char16_t unit) {
        at[bigEndian ? 0 : 1] = std::uint8_t(unit >> 8);
        at[bigEndian ? 1 : 0] = std::uint8_t(unit & 0xFF);
    };
    put(dst, 0xFEFF);
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) put(dst + 2 * (i + 1), units[i]);
    return out;
}

std::optional<QByteArray> windows1251Bytes(const QString& text) {
    if (!fitsWindows1251(text)) return std::nullopt;
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = char(unicodeToWindows1251(text[i].unicode()));
    // Code-page bytes that happen to form UTF-8 ("Рђ" is D0 90, the UTF-8 of "А"; "п»їx" is a
    // byte-order mark and "x") would read back as another text, and so would bytes that start
    // like a UTF-16 mark ("яю", "юя") and are as many as whole 16-bit units.
    bool bigEndian = false;
    if (hasUtf16Bom(out, bigEndian)) return std::nullopt;
    if (!isAscii(out) && isValidUtf8(out)) return std::nullopt;
    return out;
}


template <typename IsLineEnd>
QStringList splitAt(const QString& text, IsLineEnd isLineEnd) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!isLineEnd(c)) continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

}  // namespace

bool isValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const std::uint8_t b = p[i];
        if (b < 0x80) {
            // Runs of ASCII eight bytes at a time.
            ++i;
            std::uint64_t eight;
            while (i + 8 <= n && (std::memcpy(&eight, p + i, 8), (eight & 0x8080'8080'8080'8080u) == 0)) i += 8;
            continue;
        }
        int extra;
        std::uint32_t cp;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const std::uint8_t c = p[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

QString decodeWindows1251(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) dst[i] = windows1251ToUnicode(std::uint8_t(bytes[i]));
    return out;
}

bool fitsWindows1251(const QString& text) {
    for (QChar c : text) {
        if (unicodeToWindows1251(c.unicode()) < 0) return false;
    }
    return true;
}

QString encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8: break;
    case Encoding::Utf8WithBom: return QStringLiteral("UTF-8 (BOM)");
    case Encoding::Windows1251: return QStringLiteral("Windows-1251");
    case Encoding::Utf16Le: return QStringLiteral("UTF-16LE");
    case Encoding::Utf16Be: return QStringLiteral("UTF-16BE");
    }
    return QStringLiteral("UTF-8");
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian) {
    const qsizetype n = bytes.size() / 2;
    QString out(n, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const auto* src = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const int high = bigEndian ? 0 : 1;
    for (qsizetype i = 0; i < n; ++i) dst[i] = char16_t(src[2 * i + high] << 8 | src[2 * i + 1 - high]);
    return out;
}

// A byte-order mark is valid UTF-8 itself, so the bytes after one are UTF-8 exactly when all
// the bytes are. In front of anything else the mark's bytes are the code page's "п»ї", and
// they stay in the text.
DecodedText decode(const QByteArray& bytes) {
    if (bool bigEndian = false; hasUtf16Bom(bytes, bigEndian)) {
        return {decodeUtf16(QByteArrayView(bytes).sliced(2), bigEndian), bigEndian ? Encoding::Utf16Be : Encoding::Utf16Le};
    }
    if (!isValidUtf8(bytes)) return {decodeWindows1251(bytes), Encoding::Windows1251};
    if (hasUtf8Bom(bytes)) return {fromUtf8KeepingBom(bytes.sliced(3)), Encoding::Utf8WithBom};
    return {fromUtf8KeepingBom(bytes), Encoding::Utf8};
}

std::optional<QByteArray> encodeExactly(const QString& text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Windows1251: return windows1251Bytes(text);
    case Encoding::Utf16Le: return utf16Bytes(text, false);
    case Encoding::Utf16Be: return utf16Bytes(text, true);
    case Encoding::Utf8:
    case Encoding::Utf8WithBom: break;
    }
    // A text that starts with U+FEFF gets a byte-order mark in front, or the reader would take
    // its first character for one.
    QByteArray out = text.toUtf8();
    if (encoding == Encoding::Utf8WithBom || text.startsWith(QChar(0xFEFF))) out.prepend("\xEF\xBB\xBF");
    return out;
}

QByteArray encode(const QString& text, Encoding preferred, Encoding* used) {
    if (std::optional<QByteArray> exact = encodeExactly(text, preferred)) {
        if (used) *used = preferred == Encoding::Utf8 && text.startsWith(QChar(0xFEFF)) ? Encoding::Utf8WithBom : preferred;
        return *std::move(exact);
    }
    return encode(text, Encoding::Utf8, used);
}

QStringList splitLines(const QString& text) {
    return splitAt(text, [](QChar c) { return c == u'\r'; });
}

QStringList splitLinesAnyEnd(const QString& text) {
    return splitAt(text, [](QChar c) { return c == u'\r' || c == u'\n'; });
}

}  // namespace text
