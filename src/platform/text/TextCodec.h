#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace text {

// The encodings a text file can be in. Older documents and dictionaries are in the Cyrillic
// 8-bit code page; files this program makes are UTF-8.
enum class Encoding {
    Utf8,         // valid UTF-8 without a byte-order mark (plain ASCII counts as this)
    Utf8WithBom,  // UTF-8 that started with a byte-order mark
    Windows1251,  // anything that is not valid UTF-8 (nor UTF-16 with its mark)
    Utf16Le,      // UTF-16 with the byte-order mark FF FE, little-endian
    Utf16Be,      // UTF-16 with the byte-order mark FE FF, big-endian
};

// The encoding's name as people know it ("Windows-1251", "UTF-16LE").
QString encodingName(Encoding encoding);

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// An even number of bytes after a UTF-16 byte-order mark (FF FE or FE FF) is UTF-16, without
// its mark, each 16-bit unit a character code (also a surrogate that is not half of a pair, so
// that every such file reads back byte for byte). Valid UTF-8 is UTF-8, without its byte-order
// mark; anything else is Windows-1251, every byte a character (also bytes that start like a
// mark: the code page's "п»ї").
DecodedText decode(const QByteArray& bytes);

// The bytes of `text` in `encoding`, read back by decode() as the same text (in that encoding,
// or as UTF-8 when they are plain ASCII; a UTF-8 text that starts with U+FEFF gets a mark in
// front); nothing when
// `encoding` cannot hold the text so (a character without a byte in the code page, code-page
// bytes that would read back as UTF-8).
std::optional<QByteArray> encodeExactly(const QString& text, Encoding encoding);

// Encodes in `preferred` when every character fits it and the bytes read back as the same text,
// else in UTF-8 (never a "?" in place of a character). `used`, when given, receives the
// encoding that was written.
QByteArray encode(const QString& text, Encoding preferred, Encoding* used = nullptr);

// The text of UTF-16 bytes without a mark, unit by unit (a last odd byte is dropped).
QString decodeUtf16(QByteArrayView bytes, bool bigEndian);

bool isValidUtf8(const QByteArray& bytes);
bool fitsWindows1251(const QString& text);
QString decodeWindows1251(const QByteArray& bytes);

// Line splitting. A line ends at CR or at CR LF; a lone LF stays inside the line. The last
// line needs no line end, and a line end at the very end does not start another line, so an
// empty text has no lines and "A\r\n" has one.
QStringList splitLines(const QString& text);

// The same, but a lone LF also ends a line (for INI files written by editors of any platform).
QStringList splitLinesAnyEnd(const QString& text);

}  // namespace text
