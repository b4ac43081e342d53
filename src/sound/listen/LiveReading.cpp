#include "sound/listen/LiveReading.h"

#include <algorithm>

namespace listen {

LiveReading::LiveReading(std::unique_ptr<AudioInput> input, const recording::DecoderLocks& locks, engine::morse::Layout layout,
                         QObject* parent)
    : QObject(parent), input_(std::move(input)), locks_(locks), layout_(layout) {
    connect(input_.get(), &AudioInput::samplesRead, this, &LiveReading::read);
    connect(input_.get(), &AudioInput::failed, this, [this] { end(input_->errorString()); });
}

LiveReading::~LiveReading() {
    input_->disconnect(this);
    input_->stop();
}

bool LiveReading::start() {
    if (decoder_) return true;
    errorString_.clear();
    if (!input_->start()) {
        errorString_ = input_->errorString();
        return false;
    }
    rate_ = input_->sampleRate();
    samples_ = 0;
    decoder_ = std::make_unique<recording::RecordingDecoder>(rate_, layout_, locks_);
    decoder_->readLive();
    return true;
}

void LiveReading::stop() {
    if (decoder_) end({});
}

void LiveReading::restart(const recording::DecoderLocks& locks) {
    locks_ = locks;
    if (!decoder_) return;
    const recording::RecordingResult result = decoder_->finish();
    decoder_ = std::make_unique<recording::RecordingDecoder>(rate_, layout_, locks_);
    decoder_->readLive();
    if (!result.morse.isEmpty()) emit morseRead(result.morse);
}

double LiveReading::secondsRead() const { return rate_ > 0 ? double(samples_) / rate_ : 0; }

void LiveReading::read(std::span<const float> samples) {
    if (!decoder_) return;
    if (stopAfterSeconds_) {
        const auto left = std::int64_t(*stopAfterSeconds_ * rate_) - samples_;
        samples = samples.first(std::size_t(std::clamp<std::int64_t>(left, 0, std::int64_t(samples.size()))));
    }
    decoder_->feed(samples);
    samples_ += std::int64_t(samples.size());
    emit heard(samples);
    if (const QString morse = decoder_->takeMorse(); !morse.isEmpty()) emit morseRead(morse);
    if (stopAfterSeconds_ && secondsRead() >= *stopAfterSeconds_) end({});
}

void LiveReading::end(const QString& failure) {
    if (!decoder_) return;
    input_->stop();
    const std::unique_ptr<recording::RecordingDecoder> decoder = std::move(decoder_);
    const recording::RecordingResult result = decoder->finish();
    if (!result.morse.isEmpty()) emit morseRead(result.morse);
    emit ended(failure);
}

}  // namespace listen
