// Any text read as Morse and sounded: read in two pieces it gives the symbols it gives whole,
// every dot and dash sounds once, the positions stay inside the text, and the samples made are
// as many as counted beforehand.
#include "FuzzSupport.h"
#include "platform/text/TextCodec.h"
#include "sound/MorseNotation.h"
#include "sound/MorseTiming.h"
#include "sound/ToneGenerator.h"

#include <vector>

namespace {

std::vector<sound::MorseSymbol> symbolsOf(const QString& text, sound::MorseForm form, qsizetype cut) {
    std::vector<sound::MorseSymbol> symbols;
    sound::MorseReader reader(form);
    const sound::MorseReader::Emit add = [&](const sound::MorseSymbol& s) { symbols.push_back(s); };
    reader.read(QStringView(text).first(cut), add);
    reader.read(QStringView(text).sliced(cut), add);
    reader.finish(add);
    return symbols;
}

bool same(const std::vector<sound::MorseSymbol>& a, const std::vector<sound::MorseSymbol>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].units != b[i].units || a[i].position != b[i].position) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks where to cut and the settings; the rest is the text.
    const std::uint8_t control = data[0];
    const QString text = text::decode(fuzzing::bytesOf(data + 1, size - 1)).text;
    const qsizetype cut = text.isEmpty() ? 0 : qsizetype(control) % (text.size() + 1);
    qsizetype elements = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A run of blocks is one element.
        elements += sound::isDot(text[i]) || sound::isDash(text[i]) ||
                    (sound::isBlock(text[i]) && (i == 0 || !sound::isBlock(text[i - 1])));
    }

    for (const sound::MorseForm form : {sound::MorseForm::Spaced, sound::MorseForm::Compact}) {
        const std::vector<sound::MorseSymbol> whole = symbolsOf(text, form, text.size());
        FUZZ_REQUIRE(same(symbolsOf(text, form, cut), whole));
        qsizetype marks = 0, last = -1;
        for (const sound::MorseSymbol& s : whole) {
            FUZZ_REQUIRE(s.position >= last && s.position <= text.size());
            FUZZ_REQUIRE(s.units > 0);
            last = s.position;
            marks += s.isMark();
        }
        FUZZ_REQUIRE(marks == elements);
    }

    sound::ToneSettings settings;
    settings.sampleRate = 8000;
    settings.wpm = 60;
    settings.farnsworthWpm = control & 1 ? 13 : 0;
    sound::MorseSound sound(text, settings);
    std::vector<float> block(4096);
    std::int64_t made = 0;
    while (const qsizetype n = sound.read(block.data(), qsizetype(block.size()))) {
        for (qsizetype i = 0; i < n; ++i) FUZZ_REQUIRE(block[std::size_t(i)] >= -1 && block[std::size_t(i)] <= 1);
        made += n;
    }
    FUZZ_REQUIRE(made == sound.totalSamples());
    FUZZ_REQUIRE(sound.atEnd());
    return 0;
}
