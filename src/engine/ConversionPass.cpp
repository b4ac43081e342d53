#include "engine/ConversionPass.h"

#include "engine/ConversionScan.h"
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
    text::PieceDecoder decoder(bytes);
    streamChecked(decoder, sink, threads, nullptr);
}

void ConversionPass::stream(const QByteArray& bytes, const Sink& sink, std::size_t threads,
                            std::optional<morse::Unknown>& unknown) const {
    text::PieceDecoder decoder(bytes);
    streamChecked(decoder, sink, threads, &unknown);
}

void ConversionPass::stream(text::PieceDecoder& decoder, const Sink& sink, std::size_t threads,
                            std::optional<morse::Unknown>* unknown) const {
    streamChecked(decoder, sink, threads, unknown);
}

bool ConversionPass::streamsFromFiles() const { return chain_->runsAsAutomaton(); }

void ConversionPass::streamChecked(text::PieceDecoder& decoder, const Sink& sink, std::size_t threads,
                                   std::optional<morse::Unknown>* unknown) const {
    if (reading_ && chain_->runsAsAutomaton() && !unknown) {
        outOfMemoryIsAnError([&] {
            streamReadingCodes(decoder, sink);
            return 0;
        });
        return;
    }
    qsizetype textLength = 0;
    ConversionStream::Source source = [&](QString& piece) {
        const bool more = decoder.next(piece);
        textLength += piece.size();
        piece = text::upperCased(std::move(piece));
        return more;
    };
    ConversionStream::Holds holds = [](char16_t) { return true; };
    if (const QByteArray* bytes = decoder.bytes(); bytes && isAscii(*bytes)) holds = AsciiHolds(*bytes);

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
        writing->setSplitsAtSpaces(writing_->splitsAtSpaces());
        if (unknown) writing->setCheck(morse::Writing::check());
        out = [&writing, &sink](QStringView piece) {
            writing->add(piece);
            if (writing->pendingOutput() >= kWritingBlock) {
                sink(writing->output());
                writing->dropOutput();
            }
        };
    }

    qsizetype handed = 0;
    const Sink counted = [&](QStringView piece) {
        handed += piece.size();
        out(piece);
    };
    outOfMemoryIsAnError([&] {
        chain_->stream(holds, source, counted, threads, ConversionPlan::longestResult(decoder.size()));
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

// Reading Morse with the automaton: lines of plain Morse reach it as tokens, one per code, and
// other lines as the reading step's text.
void ConversionPass::streamReadingCodes(text::PieceDecoder& decoder, const Sink& sink) const {
    const qsizetype limit = ConversionPlan::longestResult(decoder.size());
    ConversionChain::Cursor cursor(*chain_, chain_->start(), limit);
    CharBuffer out(limit);
    const morse::LineConversion readLine = reading_->lines();
    std::vector<uint16_t> tokens;
    QString read;
    const auto convertLine = [&](QStringView line) {
        if (reading_->tokens(line, tokens)) {
            cursor.feedTokens(tokens.data(), qsizetype(tokens.size()), morse::Reading::appendTokenText, out);
            return;
        }
        read.clear();
        readLine(line, read);
        for (qsizetype at = 0; at < read.size(); at += kWritingBlock) {
            cursor.feed(QStringView(read).sliced(at, std::min(kWritingBlock, read.size() - at)), out);
        }
    };
    qsizetype handed = 0;
    const auto handOn = [&] {
        if (out.size() > limit - handed) throwOutOfStringSpace();
        handed += out.size();
        if (!out.empty()) sink(out.view());
        out.clear();
    };

    qsizetype textLength = 0;
    QString partial;  // the beginning of a line whose break has not come yet
    QString piece;
    for (bool more = true; more;) {
        more = decoder.next(piece);
        textLength += piece.size();
        piece = text::upperCased(std::move(piece));
        qsizetype start = 0;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const char16_t c = piece[i].unicode();
            if (c != u'\n' && c != u'\r') continue;
            if (partial.isEmpty()) {
                convertLine(QStringView(piece).sliced(start, i - start));
            } else {
                partial += QStringView(piece).sliced(start, i - start);
                convertLine(partial);
                partial.clear();
            }
            cursor.feed(QStringView(piece).sliced(i, 1), out);
            start = i + 1;
        }
        partial += QStringView(piece).sliced(start);
        handOn();
    }
    convertLine(partial);
    cursor.finish(out);
    handOn();
    if (handed > ConversionPlan::longestResult(textLength)) throwOutOfStringSpace();
}

}  // namespace engine
