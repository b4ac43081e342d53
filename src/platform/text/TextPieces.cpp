#include "platform/text/TextPieces.h"

#include <algorithm>

namespace text {

// The rule of decode(): a UTF-16 mark in front of whole 16-bit units is dropped, and a UTF-8
// mark in front of UTF-8; in front of anything else its bytes are the code page's first
// letters "п»ї".
PieceDecoder::PieceDecoder(const QByteArray& bytes) : bytes_(bytes) {
    const bool wholeUnits = bytes.size() >= 2 && bytes.size() % 2 == 0;
    if (wholeUnits && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        encoding_ = bytes.startsWith("\xFF") ? Encoding::Utf16Le : Encoding::Utf16Be;
        at_ = 2;
    } else if (!isValidUtf8(bytes)) {
        encoding_ = Encoding::Windows1251;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8WithBom;
        at_ = 3;
    }
}

bool PieceDecoder::next(QString& piece, qsizetype bytesPerPiece) {
    const bool utf16 = encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be;
    qsizetype size = std::max<qsizetype>(bytesPerPiece, 1);
    if (utf16) size += size % 2;  // whole 16-bit units
    const qsizetype end = std::min(bytes_.size(), at_ + size);
    const QByteArray slice = QByteArray::fromRawData(bytes_.constData() + at_, end - at_);
    if (utf16) piece = decodeUtf16(slice, encoding_ == Encoding::Utf16Be);
    else piece = encoding_ == Encoding::Windows1251 ? decodeWindows1251(slice) : utf8_.decode(slice);
    at_ = end;
    return at_ < bytes_.size();
}

}  // namespace text
