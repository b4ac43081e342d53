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
    if (running()) return true;
    errorString_.clear();
    if (!input_->start()) {
        errorString_ = input_->errorString();
        return false;
    }
    rate_ = input_->sampleRate();
    samples_ = 0;
    startReading();
    return true;
}

void LiveReading::startReading() {
    if (allSignals_) {
        reader_ = std::make_unique<AllSignalsReader>(rate_, locks_);
        return;
    }
    decoder_ = std::make_unique<recording::RecordingDecoder>(rate_, layout_, locks_);
    decoder_->readLive();
}

void LiveReading::handOnNews() {
    if (std::vector<SignalNews> news = reader_->takeNews(); !news.empty()) emit signalsRead(news);
}

void LiveReading::stop() {
    if (running()) end({});
}

void LiveReading::restart(const recording::DecoderLocks& locks) {
    locks_ = locks;
    if (reader_) {
        reader_->restart(locks_);
        handOnNews();
        return;
    }
    if (!decoder_) return;
    const recording::RecordingResult result = decoder_->finish();
    decoder_ = std::make_unique<recording::RecordingDecoder>(rate_, layout_, locks_);
    decoder_->readLive();
    if (!result.morse.isEmpty()) emit morseRead(result.morse);
}

double LiveReading::secondsRead() const { return rate_ > 0 ? double(samples_) / rate_ : 0; }

void LiveReading::read(std::span<const float> samples) {
    if (!running()) return;
    if (stopAfterSeconds_) {
        const auto left = std::int64_t(*stopAfterSeconds_ * rate_) - samples_;
        samples = samples.first(std::size_t(std::clamp<std::int64_t>(left, 0, std::int64_t(samples.size()))));
    }
    samples_ += std::int64_t(samples.size());
    if (reader_) {
        reader_->feed(samples);
        emit heard(samples);
        handOnNews();
    } else {
        decoder_->feed(samples);
        emit heard(samples);
        if (const QString morse = decoder_->takeMorse(); !morse.isEmpty()) emit morseRead(morse);
    }
    if (stopAfterSeconds_ && secondsRead() >= *stopAfterSeconds_) end({});
}

void LiveReading::end(const QString& failure) {
    if (!running()) return;
    input_->stop();
    if (reader_) {
        const std::unique_ptr<AllSignalsReader> reader = std::move(reader_);
        reader->finish();
        if (std::vector<SignalNews> news = reader->takeNews(); !news.empty()) emit signalsRead(news);
        emit ended(failure);
        return;
    }
    const std::unique_ptr<recording::RecordingDecoder> decoder = std::move(decoder_);
    const recording::RecordingResult result = decoder->finish();
    if (!result.morse.isEmpty()) emit morseRead(result.morse);
    emit ended(failure);
}

}  // namespace listen
