#include "engine/ConversionPass.h"

#include "engine/DictionaryEngine.h"
#include "engine/EngineErrors.h"
#include "platform/ErrorInfo.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextPieces.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

using engine::outOfMemoryIsAnError;
using engine::throwOutOfStringSpace;

bool isAscii(const QByteArray& bytes) {
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (std::uint64_t eight; i + 8 <= n; i += 8) {
        std::memcpy(&eight, p + i, 8);
        if (eight & 0x8080'8080'8080'8080u) return false;
    }
    for (; i < n; ++i) {
        if (std::uint8_t(p[i]) >= 0x80) return false;
    }
    return true;
}

// Which characters the upper-cased text of bytes that are all ASCII can hold: each byte is its
// own character, and upper-casing turns a to z into A to Z. A few bytes are looked up with
// memchr; when more are asked for, the bytes are read once into a table.
class AsciiHolds {
public:
    explicit AsciiHolds(const QByteArray& bytes) : bytes_(bytes) {}

    bool operator()(char16_t c) {
        if (c >= 0x80 || (c >= u'a' && c <= u'z')) return false;
        if (c >= u'A' && c <= u'Z') return has(char(c)) || has(char(c - u'A' + u'a'));
        return has(char(c));
    }

private:
    static constexpr int kLookups = 8;

    bool has(char byte) {
        signed char& state = state_[std::size_t(byte)];
        if (state < 0) {
            if (++lookups_ > kLookups) {
                state_.fill(0);
                for (const char b : bytes_) state_[std::size_t(b)] = 1;
            } else {
                state = std::memchr(bytes_.constData(), byte, std::size_t(bytes_.size())) ? 1 : 0;
            }
        }
        return state == 1;
    }

    const QByteArray& bytes_;
    std::array<signed char, 128> state_ = [] {
        std::array<signed char, 128> unknown{};
        unknown.fill(-1);
        return unknown;
    }();
    int lookups_ = 0;
};

// What the reading step may put into a text besides its own characters: the spaced form and
// the written form of a code.
bool isReadingOutput(char16_t c) {
    return c == u' ' || c == u'.' || c == u'-' || c == u'<' || c == u'>' || c == u'\u00B7' || c == u'\u2013';
}

// The writing step hands on its output in blocks of this many characters.
constexpr qsizetype kWritingBlock = qsizetype(1) << 16;

}  // namespace

ConversionPass::ConversionPass(const DictionaryEngine& dictionary, const DictionaryEngine* prosigns, PairDirection mode,
                               morse::Layout written) {
    outOfMemoryIsAnError([&] {
        dictionary_ = dictionary.plan(mode);
        if (prosigns) prosigns_ = prosigns->plan(PairDirection::LeftToRight);
        std::vector<std::shared_ptr<const ConversionPlan>> plans{dictionary_};
        if (prosigns_) plans.push_back(prosigns_);
        chain_ = ConversionChain::of(std::move(plans));
        return 0;
    });
    if (std::shared_ptr<const morse::Alphabet> alphabet = morse::Alphabet::of(dictionary.rightSides, dictionary.pairCount)) {
        if (mode == PairDirection::RightToLeft) {
            reading_ = std::make_shared<const morse::Reading>(alphabet, prosigns ? prosigns->leftSides : QStringList());
        } else {
            writing_ = std::make_shared<const morse::Writing>(written);
        }
    }
}

QString ConversionPass::passes(const QString& text) const {
    return outOfMemoryIsAnError([&] {
        QString input = text::upperCased(text);
        if (reading_) input = reading_->text(input);
        const qsizetype limit = ConversionPlan::longestResult(text.size());
        if (!readBack_ || !prosigns_) return chain_->convert(input, limit);
        // The prosign pass reads the dictionary's result as the pane gives it back.
        QString result = dictionary_->convert(input);
        result = prosigns_->convert(readBack_(result));
        if (result.size() > limit) throwOutOfStringSpace();
        return result;
    });
}

QString ConversionPass::run(const QString& text) const {
    QString result = passes(text);
    return writing_ ? writing_->text(result) : result;
}

std::optional<morse::Unknown> ConversionPass::firstUnknown(const QString& text) const {
    if (reading_) return morse::firstUnknown(text::upperCased(text), reading_->check());
    if (writing_) return morse::firstUnknown(passes(text), morse::Writing::check());
    return std::nullopt;
}

std::shared_ptr<ConversionChain> ConversionPass::prosignChain() const {
    return prosigns_ ? ConversionChain::of({prosigns_}) : nullptr;
}

morse::LineConversion ConversionPass::before() const { return reading_ ? reading_->lines() : morse::LineConversion(); }

morse::LineConversion ConversionPass::after() const { return writing_ ? writing_->lines() : morse::LineConversion(); }

void ConversionPass::stream(const QByteArray& bytes, const Sink& sink, std::size_t threads) const {
    streamChecked(bytes, sink, threads, nullptr);
}

void ConversionPass::stream(const QByteArray& bytes, const Sink& sink, std::size_t threads,
                            std::optional<morse::Unknown>& unknown) const {
    streamChecked(bytes, sink, threads, &unknown);
}

void ConversionPass::streamChecked(const QByteArray& bytes, const Sink& sink, std::size_t threads,
                                   std::optional<morse::Unknown>* unknown) const {
    text::PieceDecoder decoder(bytes);
    qsizetype textLength = 0;
    ConversionStream::Source source = [&](QString& piece) {
        const bool more = decoder.next(piece);
        textLength += piece.size();
        piece = text::upperCased(std::move(piece));
        return more;
    };
    ConversionStream::Holds holds = [](char16_t) { return true; };
    if (isAscii(bytes)) holds = AsciiHolds(bytes);

    // Reading Morse: whole lines go through the reading step as they come.
    std::optional<morse::LineStream> reading;
    if (reading_) {
        reading.emplace(reading_->lines());
        if (unknown) reading->setCheck(reading_->check());
        source = [&reading, decoded = source](QString& piece) {
            QString raw;
            for (;;) {
                const bool more = decoded(raw);
                reading->add(raw);
                if (!more) {
                    reading->finish();
                    piece = reading->take();
                    return false;
                }
                if (reading->pendingOutput() > 0) {
                    piece = reading->take();
                    return true;
                }
            }
        };
        holds = [base = holds](char16_t c) { return isReadingOutput(c) || base(c); };
    }

    // Writing Morse: whole lines of the result go through the writing step.
    std::optional<morse::LineStream> writing;
    Sink out = sink;
    if (writing_) {
        writing.emplace(writing_->lines());
        if (unknown) writing->setCheck(morse::Writing::check());
        out = [&writing, &sink](QStringView piece) {
            writing->add(piece);
            if (writing->pendingOutput() >= kWritingBlock) sink(writing->take());
        };
    }

    qsizetype handed = 0;
    const Sink counted = [&](QStringView piece) {
        handed += piece.size();
        out(piece);
    };
    outOfMemoryIsAnError([&] {
        chain_->stream(holds, source, counted, threads, ConversionPlan::longestResult(bytes.size()));
        return 0;
    });
    // The text is no longer than its bytes: the limit of the bytes holds on the way, the
    // limit of the text read is checked at the end.
    if (handed > ConversionPlan::longestResult(textLength)) throwOutOfStringSpace();
    if (writing) {
        writing->finish();
        const QString rest = writing->take();
        if (!rest.isEmpty()) sink(rest);
    }
    if (unknown) {
        *unknown = reading ? reading->firstUnknown() : writing ? writing->firstUnknown() : std::nullopt;
    }
}

}  // namespace engine
