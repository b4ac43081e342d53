#include "platform/text/TextPieces.h"

#include <QFileDevice>

#include <algorithm>
#include <cstdint>

namespace text {

namespace {

// The file is read (and checked) in blocks of this size.
constexpr qsizetype kScanBlock = qsizetype(1) << 20;

// How many bytes the sequence a byte leads takes (1 for a byte that leads none).
qsizetype sequenceLength(std::uint8_t lead) {
    return (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
}

// Where the sequence that the end of `bytes` cuts apart starts; bytes.size() when none is.
qsizetype cutSequenceStart(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 4 && back <= n; ++back) {
        const auto b = std::uint8_t(bytes[n - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
        return sequenceLength(b) > back ? n - back : n;
    }
    return n;
}

}  // namespace

void Utf8Check::add(QByteArrayView piece) {
    if (!valid_) return;
    if (!carried_.isEmpty()) {
        // The cut sequence takes the bytes it lacks from the front of this piece.
        const qsizetype length = sequenceLength(std::uint8_t(carried_[0]));
        const qsizetype take = std::min(piece.size(), length - carried_.size());
        carried_ += piece.first(take);
        piece = piece.sliced(take);
        if (carried_.size() < length) return;
        valid_ = isValidUtf8(carried_);
        carried_.clear();
        if (!valid_) return;
    }
    const qsizetype cut = cutSequenceStart(piece);
    valid_ = isValidUtf8(QByteArray::fromRawData(piece.data(), cut));
    carried_ = piece.sliced(cut).toByteArray();
}

// The rule of decode(): a UTF-16 mark in front of whole 16-bit units is dropped, and a UTF-8
// mark in front of UTF-8; in front of anything else its bytes are the code page's first
// letters "п»ї".
PieceDecoder::PieceDecoder(const QByteArray& bytes) : bytes_(bytes), size_(bytes.size()) {
    tellEncoding(bytes, isValidUtf8(bytes));
}

PieceDecoder::PieceDecoder(QFileDevice& file) : file_(&file) {
    if (!scanFile()) size_ = 0;
}

void PieceDecoder::tellEncoding(const QByteArray& start, bool validUtf8) {
    const bool wholeUnits = size_ >= 2 && size_ % 2 == 0;
    if (wholeUnits && (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF"))) {
        encoding_ = start.startsWith("\xFF") ? Encoding::Utf16Le : Encoding::Utf16Be;
        at_ = 2;
    } else if (!validUtf8) {
        encoding_ = Encoding::Windows1251;
    } else if (start.startsWith("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8WithBom;
        at_ = 3;
    }
}

// Reads the file once for its size and encoding; false (with readError_) when it cannot.
bool PieceDecoder::scanFile() {
    Utf8Check check;
    QByteArray start;
    for (;;) {
        const QByteArray block = file_->read(kScanBlock);
        if (block.isEmpty()) break;
        if (start.size() < 3) start += block.first(std::min<qsizetype>(block.size(), 3 - start.size()));
        size_ += block.size();
        check.add(block);
    }
    if (file_->error() != QFileDevice::NoError) {
        readError_ = file_->errorString();
        return false;
    }
    tellEncoding(start, check.valid());
    if (!file_->seek(at_)) {
        readError_ = file_->errorString();
        return false;
    }
    return true;
}

QByteArray PieceDecoder::nextBytes(qsizetype count) {
    if (!file_) return QByteArray::fromRawData(bytes_.constData() + at_, count);
    QByteArray read = file_->read(count);
    if (read.size() != count && readError_.isEmpty()) {
        readError_ = file_->error() != QFileDevice::NoError ? file_->errorString()
                                                            : QStringLiteral("the file became shorter while it was read");
    }
    return read;
}

bool PieceDecoder::next(QString& piece, qsizetype bytesPerPiece) {
    const bool utf16 = encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be;
    qsizetype size = std::max<qsizetype>(bytesPerPiece, 1);
    if (utf16) size += size % 2;  // whole 16-bit units
    const qint64 end = std::min<qint64>(size_, at_ + size);
    const QByteArray slice = nextBytes(qsizetype(end - at_));
    if (utf16) piece = decodeUtf16(slice, encoding_ == Encoding::Utf16Be);
    else piece = encoding_ == Encoding::Windows1251 ? decodeWindows1251(slice) : utf8_.decode(slice);
    at_ = end;
    return at_ < size_ && readError_.isEmpty();
}

}  // namespace text
