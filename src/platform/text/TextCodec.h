#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace text {

// The encodings a text file can be in. Files made for the Windows program are in the
// Cyrillic 8-bit code page; files made here are UTF-8.
enum class Encoding {
    Utf8,         // valid UTF-8 without a byte-order mark (plain ASCII counts as this)
    Utf8WithBom,  // UTF-8 that started with a byte-order mark
    Windows1251,  // anything that is not valid UTF-8
};

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// Valid UTF-8 is UTF-8, without its byte-order mark; anything else is Windows-1251, every byte
// a character (also bytes that start like a mark: the code page's "п»ї").
DecodedText decode(const QByteArray& bytes);

// Encodes in `preferred` when every character fits it and the bytes read back as the same text,
// else in UTF-8 (never a "?" in place of a character). `used`, when given, receives the
// encoding that was written.
QByteArray encode(const QString& text, Encoding preferred, Encoding* used = nullptr);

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
