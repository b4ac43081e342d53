#pragma once

#include "platform/text/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

class QFileDevice;

namespace text {

// The text of a file's bytes, decoded by the rule of decode() but handed out piece by piece,
// so that a long text need never exist whole: the pieces together are decode(bytes).text.
class PieceDecoder {
public:
    explicit PieceDecoder(const QByteArray& bytes);
    // The bytes of an open file that can seek (a regular file), from its start: read once to
    // tell the encoding and once more piece by piece, so that they never exist whole either.
    // A file that cannot be read ends the pieces early, with readError().
    explicit PieceDecoder(QFileDevice& file);

    Encoding encoding() const { return encoding_; }
    // How many bytes there are in all.
    qint64 size() const { return size_; }
    // The bytes when they were given whole, else nullptr.
    const QByteArray* bytes() const { return file_ ? nullptr : &bytes_; }
    // Why the file could not be read to its end; empty when it could.
    const QString& readError() const { return readError_; }

    // The text of the next `bytesPerPiece` bytes (a character cut apart by the end of a piece
    // comes with the next one). False when this was the last piece.
    bool next(QString& piece, qsizetype bytesPerPiece = qsizetype(1) << 16);

private:
    void tellEncoding(const QByteArray& start, bool validUtf8);
    bool scanFile();
    QByteArray nextBytes(qsizetype count);

    QByteArray bytes_;
    QFileDevice* file_ = nullptr;
    qint64 size_ = 0;
    qint64 at_ = 0;
    Encoding encoding_ = Encoding::Utf8;
    QString readError_;
    QStringDecoder utf8_{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
};

// Checks UTF-8 that comes in pieces: a sequence cut apart by the end of a piece is completed
// by the next one.
class Utf8Check {
public:
    void add(QByteArrayView piece);
    // Whether all the pieces together were valid UTF-8.
    bool valid() const { return valid_ && carried_.isEmpty(); }

private:
    QByteArray carried_;  // the start of a sequence the last piece cut apart
    bool valid_ = true;
};

}  // namespace text
