#pragma once

#include "platform/text/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace text {

// The text of a file's bytes, decoded by the rule of decode() but handed out piece by piece,
// so that a long text need never exist whole: the pieces together are decode(bytes).text.
class PieceDecoder {
public:
    explicit PieceDecoder(const QByteArray& bytes);

    Encoding encoding() const { return encoding_; }

    // The text of the next `bytesPerPiece` bytes (a character cut apart by the end of a piece
    // comes with the next one). False when this was the last piece.
    bool next(QString& piece, qsizetype bytesPerPiece = qsizetype(1) << 16);

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
    Encoding encoding_ = Encoding::Utf8;
    QStringDecoder utf8_{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
};

}  // namespace text
