#include "sound/MarkTimes.h"

#include <algorithm>

namespace sound {

MarkTimes::MarkTimes(QString morse, const ToneSettings& settings, qsizetype from, qsizetype to, MorseForm form)
    : morse_(std::move(morse)),
      next_(std::clamp<qsizetype>(from, 0, morse_.size())),
      to_(to < 0 ? morse_.size() : std::clamp<qsizetype>(to, next_, morse_.size())),
      reader_(form, next_),
      timing_(settings) {}

bool MarkTimes::readMore() {
    constexpr qsizetype kPiece = 256;
    if (finished_) return false;
    const MorseReader::Emit append = [this](const MorseSymbol& symbol) {
        // ticks · 10⁶ / ticksPerSecond, split so that the product cannot overflow.
        auto microseconds = [this](std::int64_t ticks) {
            const std::int64_t perSecond = timing_.ticksPerSecond();
            return keyer::KeyTime((ticks / perSecond) * 1'000'000 + (ticks % perSecond) * 1'000'000 / perSecond);
        };
        if (symbol.isMark()) pending_.push_back({microseconds(ticks_), true});
        ticks_ += timing_.ticksOf(symbol);
        if (symbol.isMark()) pending_.push_back({microseconds(ticks_), false});
    };
    if (next_ < to_) {
        const qsizetype length = std::min(kPiece, to_ - next_);
        reader_.read(QStringView(morse_).sliced(next_, length), append);
        next_ += length;
    } else {
        reader_.finish(append);
        finished_ = true;
    }
    return true;
}

std::optional<keyer::KeyTransition> MarkTimes::next() {
    while (pending_.empty()) {
        if (!readMore()) return std::nullopt;
    }
    const keyer::KeyTransition transition = pending_.front();
    pending_.pop_front();
    return transition;
}

}  // namespace sound
