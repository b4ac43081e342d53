// A document in the on/off notation, opened from a file as the File menu opens it: whatever
// the bytes, the decoder leaves no unit digit behind and never makes the text longer.
#include "FuzzSupport.h"
#include "documents/DocumentFiles.h"
#include "documents/OnOffNotation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzzing::scratchFile(QStringLiteral("fuzz.mrc"));
    fuzzing::writeFile(path, fuzzing::bytesOf(data, size));

    const documents::DocumentRead plain = documents::ReadFileChecked(path);
    const documents::DocumentRead opened = documents::OpenDocumentFile(path);
    FUZZ_REQUIRE(plain.status == documents::ReadStatus::Read && opened.status == documents::ReadStatus::Read);
    FUZZ_REQUIRE(opened.text == documents::DecodeOnOff(plain.text));
    FUZZ_REQUIRE(!opened.text.contains(u'0') && !opened.text.contains(u'1'));
    FUZZ_REQUIRE(opened.text.size() <= plain.text.size());

    // Saved back in the notation, the decoded text opens as itself again unless a run of dots
    // and dashes reads differently as units (a dot before a dash, three dots: "1111", "111")
    // or a run of spaces is long enough to be shortened.
    const QString encoded = documents::EncodeOnOff(opened.text);
    if (!opened.text.contains(QStringLiteral(".-")) && !opened.text.contains(QStringLiteral("...")) &&
        !opened.text.contains(QString(14, u' '))) {
        FUZZ_REQUIRE(documents::DecodeOnOff(encoded) == opened.text);
    }
    return 0;
}
