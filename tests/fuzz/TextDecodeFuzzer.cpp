// The text decoder and its code-page rule: whatever the bytes, decoding gives a text, and
// writing any text back in any encoding reads back as that same text (nothing is lost to a
// code page or to a byte-order mark).
#include "FuzzSupport.h"
#include "platform/text/TextCodec.h"

#include <array>
#include <optional>

using text::Encoding;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

void requireRoundTrip(const QString& text) {
    for (const Encoding preferred :
         {Encoding::Utf8, Encoding::Utf8WithBom, Encoding::Windows1251, Encoding::Utf16Le, Encoding::Utf16Be}) {
        Encoding used = preferred;
        const QByteArray bytes = text::encode(text, preferred, &used);
        FUZZ_REQUIRE(!(preferred != Encoding::Windows1251 && used == Encoding::Windows1251));
        // UTF-8 has no form for a surrogate that is not half of a pair (UTF-16 files may hold one).
        const bool utf8 = used == Encoding::Utf8 || used == Encoding::Utf8WithBom;
        FUZZ_REQUIRE(text::decode(bytes).text == text || (utf8 && !text.isValidUtf16()));
        // UTF-16 holds every text; what the code page cannot hold exactly, it refuses.
        const std::optional<QByteArray> exact = text::encodeExactly(text, preferred);
        FUZZ_REQUIRE(exact || preferred == Encoding::Windows1251);
        const bool inUtf8 = preferred == Encoding::Utf8 || preferred == Encoding::Utf8WithBom;
        FUZZ_REQUIRE(!exact || text::decode(*exact).text == text || (inUtf8 && !text.isValidUtf16()));
        if (preferred == Encoding::Utf16Le || preferred == Encoding::Utf16Be) FUZZ_REQUIRE(used == preferred);
    }
}

void requireLinesCoverTheText(const QString& text) {
    const QStringList lines = text::splitLines(text);
    qsizetype characters = 0;
    for (const QString& line : lines) {
        FUZZ_REQUIRE(!line.contains(u'\r'));
        characters += line.size();
    }
    FUZZ_REQUIRE(characters == text.size() - text.count(u'\r') - text.count(QStringLiteral("\r\n")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const text::DecodedText decoded = text::decode(bytes);

    // A file read and written back unchanged keeps its bytes, and a code-page text keeps every
    // byte as a character (also bytes that start like a byte-order mark).
    FUZZ_REQUIRE(text::encode(decoded.text, decoded.encoding) == bytes);
    const bool utf16 = decoded.encoding == Encoding::Utf16Le || decoded.encoding == Encoding::Utf16Be;
    if (utf16) FUZZ_REQUIRE(bytes.size() % 2 == 0 && decoded.text.size() == bytes.size() / 2 - 1);
    else FUZZ_REQUIRE(decoded.encoding == Encoding::Windows1251 ? decoded.text.size() == bytes.size()
                                                               : text::isValidUtf8(bytes));
    FUZZ_REQUIRE((decoded.encoding == Encoding::Utf8WithBom) == (bytes.startsWith(kBom) && text::isValidUtf8(bytes)));

    // Any text, as the user may have edited it: the decoded one and the same bytes read the
    // other way.
    requireRoundTrip(decoded.text);
    requireRoundTrip(text::decodeWindows1251(bytes));
    requireLinesCoverTheText(decoded.text);
    return 0;
}
