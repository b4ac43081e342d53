// The reader of recovery copies: whatever the bytes, they read as a copy or as nothing, and a
// copy read is written back as bytes that read as the same copy. Any texts a copy may hold
// (here the input's bytes taken as UTF-8, as UTF-16 with lone surrogates and as the code page)
// read back exactly.
#include "FuzzSupport.h"
#include "documents/RecoveryStore.h"
#include "platform/text/TextCodec.h"

using documents::LineEnd;
using documents::RecoveryCopy;

namespace {

QString asUtf16(const QByteArray& bytes) {
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    if (const std::optional<RecoveryCopy> read = documents::readRecoveryBytes(bytes)) {
        FUZZ_REQUIRE(documents::readRecoveryBytes(documents::recoveryBytes(*read)) == read);
    }

    const qsizetype third = bytes.size() / 3;
    const std::uint8_t first = size > 0 ? data[0] : 0;
    const RecoveryCopy made{
        QString::fromUtf8(bytes.first(third)),
        first % 3 == 0 ? text::Encoding::Utf8 : first % 3 == 1 ? text::Encoding::Utf8WithBom : text::Encoding::Windows1251,
        (first / 3) % 3 == 0 ? LineEnd::Lf : (first / 3) % 3 == 1 ? LineEnd::CrLf : LineEnd::Cr,
        (first & 0x80) != 0,
        asUtf16(bytes.sliced(third, third)),
        text::decodeWindows1251(bytes.sliced(2 * third)),
        asUtf16(bytes.first(third)),
        text::decodeWindows1251(bytes.sliced(third, third)),
        (first & 0x40) != 0,
    };
    FUZZ_REQUIRE(documents::readRecoveryBytes(documents::recoveryBytes(made)) == made);
    return 0;
}
