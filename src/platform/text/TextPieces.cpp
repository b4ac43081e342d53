#include "platform/text/TextPieces.h"

#include <algorithm>

namespace text {

// The rule of decode(): a byte-order mark is dropped only in front of UTF-8; in front of
// anything else its bytes are the code page's first letters "п»ї".
PieceDecoder::PieceDecoder(const QByteArray& bytes) : bytes_(bytes) {
    if (!isValidUtf8(bytes)) {
        encoding_ = Encoding::Windows1251;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8WithBom;
        at_ = 3;
    }
}

bool PieceDecoder::next(QString& piece, qsizetype bytesPerPiece) {
    const qsizetype end = std::min(bytes_.size(), at_ + std::max<qsizetype>(bytesPerPiece, 1));
    const QByteArray slice = QByteArray::fromRawData(bytes_.constData() + at_, end - at_);
    piece = encoding_ == Encoding::Windows1251 ? decodeWindows1251(slice) : utf8_.decode(slice);
    at_ = end;
    return at_ < bytes_.size();
}

}  // namespace text
