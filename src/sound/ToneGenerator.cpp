#include "sound/ToneGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace sound {

ToneGenerator::ToneGenerator(const ToneSettings& settings) : settings_(settings.clamped()), timing_(settings_) {
    const std::int64_t rise = timing_.riseSamples();
    // The longest mark is a dash, one sample longer at most where its ends are rounded, and
    // its fall.
    const std::int64_t longest = timing_.sampleAt(3 * timing_.unitTicks()) + 2 + rise;
    tone_.resize(std::size_t(longest));
    const double step = 2 * std::numbers::pi * settings_.pitch / settings_.sampleRate;
    for (std::size_t k = 0; k < tone_.size(); ++k) {
        // Half a sample in, so that no mark begins with a sample of exactly zero.
        tone_[k] = float(settings_.volume * std::sin(step * (double(k) + 0.5)));
    }
    // Sampled at the middles of the samples, so that the rise and the fall it makes backwards
    // add up to one and cross one half exactly between the middle two samples.
    ramp_.resize(std::size_t(rise));
    for (std::int64_t k = 0; k < rise; ++k) {
        ramp_[std::size_t(k)] = float(0.5 - 0.5 * std::cos(std::numbers::pi * (double(k) + 0.5) / double(rise)));
    }
}

bool ToneGenerator::startNextSymbol() {
    if (queue_.empty()) return false;
    const MorseSymbol symbol = queue_.front();
    queue_.pop_front();
    // The gap after a mark begins where the mark's fall has ended.
    currentStart_ = std::max(timing_.sampleAt(ticks_), cursor_);
    ticks_ += timing_.ticksOf(symbol);
    currentEnd_ = std::max(timing_.sampleAt(ticks_), currentStart_);
    currentIsMark_ = symbol.isMark();
    if (currentIsMark_) currentEnd_ += timing_.riseSamples();
    if (symbolStarted_) symbolStarted_(symbol, currentStart_);
    return true;
}

void ToneGenerator::renderMark(float* out, std::int64_t offset, qsizetype count) const {
    std::memcpy(out, tone_.data() + offset, std::size_t(count) * sizeof(float));
    const std::int64_t rise = std::int64_t(ramp_.size());
    const std::int64_t length = currentEnd_ - currentStart_;
    const std::int64_t end = offset + count;
    for (std::int64_t k = offset; k < std::min(end, rise); ++k) out[k - offset] *= ramp_[std::size_t(k)];
    for (std::int64_t k = std::max(offset, length - rise); k < end; ++k) {
        out[k - offset] *= ramp_[std::size_t(length - 1 - k)];
    }
}

qsizetype ToneGenerator::render(float* out, qsizetype frames) {
    qsizetype written = 0;
    while (written < frames) {
        // True at the very start as well, when both are 0. Going round again after a start also
        // passes over a symbol that rounds to no samples.
        if (cursor_ == currentEnd_) {
            if (!startNextSymbol()) break;
            continue;
        }
        const qsizetype count = qsizetype(std::min<std::int64_t>(frames - written, currentEnd_ - cursor_));
        if (currentIsMark_) {
            renderMark(out + written, cursor_ - currentStart_, count);
        } else {
            std::fill_n(out + written, count, 0.0f);
        }
        cursor_ += count;
        written += count;
    }
    return written;
}

qsizetype ToneGenerator::render(std::int16_t* out, qsizetype frames) {
    constexpr qsizetype kBlock = 4096;
    float block[kBlock];
    qsizetype written = 0;
    while (written < frames) {
        const qsizetype got = render(block, std::min(kBlock, frames - written));
        // Scaling by 32767 maps -1 and 1 to -32767 and 32767, both within 16 bits.
        for (qsizetype i = 0; i < got; ++i) out[written + i] = std::int16_t(std::lrint(block[i] * 32767.0f));
        written += got;
        if (got == 0) break;
    }
    return written;
}

// The initializers build on each other in member order: the range needs morse_, the form needs the
// range, the reader needs the form. A `to` before `from` gives an empty range: 10 and 4 in a text
// of 20 become 10 and 10.
MorseSound::MorseSound(QString morse, const ToneSettings& settings, qsizetype from, qsizetype to,
                       std::optional<MorseForm> form)
    : morse_(std::move(morse)),
      from_(std::clamp<qsizetype>(from, 0, morse_.size())),
      next_(from_),
      to_(to < 0 ? morse_.size() : std::clamp<qsizetype>(to, from_, morse_.size())),
      form_(form.value_or(MorseFormDetector::detect(QStringView(morse_).sliced(from_, to_ - from_)))),
      reader_(form_, from_),
      generator_(settings) {}

// Reads the next piece of the text into the generator; false when the text is all read.
bool MorseSound::feed() {
    constexpr qsizetype kPiece = 4096;
    if (finished_) return false;
    const MorseReader::Emit append = [this](const MorseSymbol& symbol) { generator_.append(symbol); };
    if (next_ < to_) {
        const qsizetype length = std::min(kPiece, to_ - next_);
        // One reader serves all pieces, so a cut may fall anywhere in the text; finish() below
        // runs once, in the call after the last piece.
        reader_.read(QStringView(morse_).sliced(next_, length), append);
        next_ += length;
    } else {
        reader_.finish(append);
        finished_ = true;
    }
    return true;
}

template <typename Sample>
qsizetype MorseSound::readSamples(Sample* out, qsizetype frames) {
    qsizetype written = 0;
    while (written < frames) {
        written += generator_.render(out + written, frames - written);
        // Feeds only when the block is still short, so text is not read ahead of need. A feed that
        // yields no symbols just leads to another round.
        if (written < frames && !feed()) break;
    }
    return written;
}

qsizetype MorseSound::read(float* out, qsizetype frames) { return readSamples(out, frames); }
qsizetype MorseSound::read(std::int16_t* out, qsizetype frames) { return readSamples(out, frames); }

std::int64_t MorseSound::totalSamples() {
    // Counts with the generator's own settings and the form already chosen, so the total fits what
    // is rendered, and leaves the reading position alone.
    if (!total_) total_ = MorseLength::of(QStringView(morse_).sliced(from_, to_ - from_), generator_.settings(), form_);
    return *total_;
}

}  // namespace sound
