// A document opened from a file as the File menu opens it, in the on/off notation and as plain
// text: whatever the bytes, the decoder leaves no unit digit behind and never makes the text
// longer, and a document saved once opens as the same text and saves as the same bytes again.
#include "FuzzSupport.h"
#include "documents/Document.h"
#include "documents/OnOffNotation.h"

#include <QFile>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The notation reads a text back as itself unless a run of dots and dashes reads differently
// as units (a dot before a dash, three dots: "1111", "111") or a run of spaces is long enough
// to be shortened.
bool survivesTheNotation(const QString& morse) {
    return !morse.contains(QStringLiteral(".-")) && !morse.contains(QStringLiteral("...")) &&
           !morse.contains(QString(14, u' '));
}

// Saves the document as opened (in UTF-8 where the user allows it when its own encoding cannot
// hold the text), then opens and saves it once more: the second round changes neither the text
// nor the bytes. A plain text under an on/off name is not saved as it was opened: the window
// saves the Morse pane's timing under such a name.
void requireNoGrowth(const QString& path) {
    const documents::OpenResult first = documents::Document::open(path);
    FUZZ_REQUIRE(first.status == documents::ReadStatus::Read);
    if (first.form != documents::formForOpening(path)) return;
    documents::Document document = first.document;
    FUZZ_REQUIRE(document.save(first.text, {}, engine::morse::Layout::Spaced, documents::EncodingChange::ToUtf8).ok);
    const QByteArray once = contents(path);

    const documents::OpenResult second = documents::Document::open(path);
    FUZZ_REQUIRE(second.status == documents::ReadStatus::Read);
    if (documents::formForOpening(path) == documents::DocumentForm::OnOff && !survivesTheNotation(first.text)) return;
    FUZZ_REQUIRE(second.text == first.text);
    document = second.document;
    FUZZ_REQUIRE(document.save(second.text).ok);  // now in an encoding that holds it
    FUZZ_REQUIRE(contents(path) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString onOffPath = fuzzing::scratchFile(QStringLiteral("fuzz.mrc"));
    static const QString plainPath = fuzzing::scratchFile(QStringLiteral("fuzz.txt"));
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    fuzzing::writeFile(onOffPath, bytes);
    fuzzing::writeFile(plainPath, bytes);

    const documents::OpenResult plain = documents::Document::open(plainPath);
    const documents::OpenResult opened = documents::Document::open(onOffPath);
    FUZZ_REQUIRE(plain.status == documents::ReadStatus::Read && opened.status == documents::ReadStatus::Read);
    FUZZ_REQUIRE((opened.form == documents::DocumentForm::OnOff) == documents::isOnOffNotation(plain.text));
    if (opened.form == documents::DocumentForm::OnOff) {
        FUZZ_REQUIRE(opened.text == documents::decodeOnOff(plain.text));
        FUZZ_REQUIRE(!opened.text.contains(u'0') && !opened.text.contains(u'1'));
    } else {
        FUZZ_REQUIRE(opened.text == plain.text);
    }
    FUZZ_REQUIRE(opened.text.size() <= plain.text.size());
    FUZZ_REQUIRE(!plain.text.contains(u'\r'));

    // Saved back in the notation, the decoded text opens as itself again.
    if (opened.form == documents::DocumentForm::OnOff && survivesTheNotation(opened.text)) {
        FUZZ_REQUIRE(documents::decodeOnOff(documents::encodeOnOff(opened.text)) == opened.text);
    }

    requireNoGrowth(plainPath);
    requireNoGrowth(onOffPath);
    return 0;
}
