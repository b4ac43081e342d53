#include "platform/text/TextPieces.h"

#include <algorithm>

namespace text {

PieceDecoder::PieceDecoder(const QByteArray& bytes) : bytes_(bytes) {
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    at_ = bom ? 3 : 0;
    const QByteArray rest = QByteArray::fromRawData(bytes.constData() + at_, bytes.size() - at_);
    if (!isValidUtf8(rest)) encoding_ = Encoding::Windows1251;
    else encoding_ = bom ? Encoding::Utf8WithBom : Encoding::Utf8;
}

bool PieceDecoder::next(QString& piece, qsizetype bytesPerPiece) {
    const qsizetype end = std::min(bytes_.size(), at_ + std::max<qsizetype>(bytesPerPiece, 1));
    const QByteArray slice = QByteArray::fromRawData(bytes_.constData() + at_, end - at_);
    piece = encoding_ == Encoding::Windows1251 ? decodeWindows1251(slice) : utf8_.decode(slice);
    at_ = end;
    return at_ < bytes_.size();
}

}  // namespace text
