#include "engine/ConversionPass.h"

#include "engine/DictionaryEngine.h"
#include "engine/EngineErrors.h"
#include "platform/ErrorInfo.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextPieces.h"

#include <array>
#include <cstring>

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

}  // namespace

ConversionPass::ConversionPass(const DictionaryEngine& dictionary, const DictionaryEngine* prosigns, int16_t mode) {
    outOfMemoryIsAnError([&] {
        dictionary_ = dictionary.plan(mode);
        if (prosigns) prosigns_ = prosigns->plan(DictionaryEngine::ModeLeftToRight);
        std::vector<std::shared_ptr<const ConversionPlan>> plans{dictionary_};
        if (prosigns_) plans.push_back(prosigns_);
        chain_ = ConversionChain::of(std::move(plans));
        return 0;
    });
}

QString ConversionPass::run(const QString& text) const {
    return outOfMemoryIsAnError(
        [&] { return chain_->convert(text::upperCased(text), ConversionPlan::longestResult(text.size())); });
}

void ConversionPass::stream(const QByteArray& bytes, const Sink& sink, std::size_t threads) const {
    text::PieceDecoder decoder(bytes);
    qsizetype textLength = 0;
    const ConversionStream::Source source = [&](QString& piece) {
        const bool more = decoder.next(piece);
        textLength += piece.size();
        piece = text::upperCased(std::move(piece));
        return more;
    };
    ConversionStream::Holds holds = [](char16_t) { return true; };
    if (isAscii(bytes)) holds = AsciiHolds(bytes);
    // The text is no longer than its bytes: the limit of the bytes holds on the way, the
    // limit of the text is checked at the end.
    qsizetype handed = 0;
    const Sink counted = [&](QStringView piece) {
        handed += piece.size();
        sink(piece);
    };
    outOfMemoryIsAnError([&] {
        chain_->stream(holds, source, counted, threads, ConversionPlan::longestResult(bytes.size()));
        return 0;
    });
    if (handed > ConversionPlan::longestResult(textLength)) throwOutOfStringSpace();
}
