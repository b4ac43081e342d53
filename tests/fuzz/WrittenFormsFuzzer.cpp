// Morse as people write it, from any bytes, read with the shipped International dictionary and
// the prosign dictionary: the reading is line by line and the same in pieces as whole, every
// form reads as its spaced form, the two forms turn into each other without loss, and Morse
// read into text is sent as the same Morse again (unknown codes included); an edit gives what
// the whole edited text gives.
#include "FuzzSupport.h"
#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/IncrementalStages.h"
#include "engine/MorseForms.h"
#include "engine/TextEdit.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextCodec.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

engine::DictionaryEngine loaded(const char* file) {
    engine::DictionaryEngine engine;
    engine.clear();
    if (engine.load(QDir(QStringLiteral(TAPPOGRAPH_DATA_DIR)).filePath(QString::fromUtf8(file)))) {
        std::fprintf(stderr, "cannot load %s\n", file);
        std::abort();
    }
    return engine;
}

const engine::DictionaryEngine& international() {
    static const engine::DictionaryEngine engine = loaded("International.dic");
    return engine;
}

const engine::DictionaryEngine& prosigns() {
    static const engine::DictionaryEngine engine = loaded("pros.dic");
    return engine;
}

// Only dots, dashes, spaces, separators and line breaks, in any of their written forms.
bool isMorseOnly(QStringView text) {
    static const QString morse = QStringLiteral(".-_ /|\r\n\u00A0\u00B7\u2022\u2219\u2212\u2013\u2014\u2584");
    return std::all_of(text.begin(), text.end(), [](QChar c) { return morse.contains(c); });
}

QString readInPieces(const engine::ConversionPass& pass, const QString& text, qsizetype cut) {
    engine::morse::LineStream stream(pass.before());
    stream.add(QStringView(text).left(cut));
    QString read = stream.take();
    stream.add(QStringView(text).mid(cut));
    stream.finish();
    return read + stream.take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const QString text = text::upperCased(text::decode(fuzzing::bytesOf(data, size)).text);
    const engine::ConversionPass reading(international(), &prosigns(), engine::PairDirection::RightToLeft);
    const engine::ConversionPass writing(international(), &prosigns(), engine::PairDirection::LeftToRight);
    FUZZ_REQUIRE(reading.takesWrittenForms() && writing.takesWrittenForms());

    const QString read = reading.run(text);
    const engine::morse::LineConversion before = reading.before();
    FUZZ_REQUIRE(readInPieces(reading, text, size ? qsizetype(data[0]) % (text.size() + 1) : 0) ==
                 engine::morse::convertLines(text, before));

    // Plain lines take a shortcut that reads as the general reader.
    static const engine::morse::Reading general(engine::morse::Alphabet::of(international().rightSides, international().pairCount), {});
    FUZZ_REQUIRE(engine::morse::convertLines(text, general.lines()) == engine::morse::convertLines(text, general.generalLines()));

    // An edit of part of the text gives what the whole text gives, in the step that reads whole
    // lines and in the one that reads long lines of spaced Morse in pieces.
    if (size >= 3) {
        const qsizetype keep = qsizetype(data[1]) % (text.size() + 1);
        engine::LineStep wholeLines(before, false);
        const std::unique_ptr<engine::LineStep> inPieces = engine::LineStep::readingMorse(before);
        for (engine::LineStep* stage : {&wholeLines, inPieces.get()}) {
            QString input = text.left(keep);
            stage->reset(input, input.size());
            QString output = stage->output();
            const qsizetype at = qsizetype(data[2]) % (keep + 1);
            const qsizetype removed = std::min<qsizetype>(qsizetype(data[0]) % 8, input.size() - at);
            const engine::TextEdit edit{at, removed, text.mid(keep)};
            const QString removedText = input.sliced(at, removed);
            edit.applyTo(input);
            stage->apply(input, edit, removedText, input.size()).applyTo(output);
            FUZZ_REQUIRE(output == stage->output() && output == engine::morse::convertLines(input, before));
        }
    }

    // Line by line: the reading of each line alone, put together.
    QString byLines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r') continue;
        byLines += reading.run(text.mid(start, i - start));
        if (i < text.size()) byLines += text[i];
        start = i + 1;
    }
    FUZZ_REQUIRE(byLines == read);

    // Wrappable at word gaps only, the text reads the same.
    const QString wrappable = engine::morse::breakAtWordGapsOnly(text);
    FUZZ_REQUIRE(reading.run(wrappable) == read);
    FUZZ_REQUIRE(engine::morse::plainSpaces(wrappable) == engine::morse::plainSpaces(text));

    const QString spaced = engine::morse::spacedForm(text);
    FUZZ_REQUIRE(reading.run(spaced) == read);
    FUZZ_REQUIRE(engine::morse::spacedForm(spaced) == spaced);
    FUZZ_REQUIRE(engine::morse::spacedForm(engine::morse::compactForm(text), engine::morse::Layout::Compact) == spaced);

    // Morse alone comes back as the same Morse, in the spaced form.
    if (isMorseOnly(text)) {
        FUZZ_REQUIRE(writing.run(read) == spaced);
        FUZZ_REQUIRE(!reading.firstUnknown(text) == !(read.contains(u'\u00B7') || read.contains(u'\u2013')));
    }
    (void)writing.firstUnknown(text);
    return 0;
}
