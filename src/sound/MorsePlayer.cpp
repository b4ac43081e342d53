#include "sound/MorsePlayer.h"

#include "sound/LeadIn.h"
#include "sound/SampleSourceDevice.h"
#include "sound/ToneGenerator.h"

namespace sound {

MorsePlayer::MorsePlayer(AudioOutputFactory outputs, QObject* parent)
    : QObject(parent), outputs_(std::move(outputs)) {
    positionTimer_.setInterval(PositionIntervalMs);
    positionTimer_.setTimerType(Qt::PreciseTimer);
    connect(&positionTimer_, &QTimer::timeout, this, &MorsePlayer::updatePosition);
}

MorsePlayer::~MorsePlayer() { release(); }

bool MorsePlayer::failToStart(AudioError error, const QString& message) {
    release();
    error_ = error;
    errorString_ = message.isEmpty() ? audioErrorText(error) : message;
    setState(State::Stopped);
    emit errorOccurred(error_, errorString_);
    return false;
}

// Lets go of the output, the device and the sound, in that order (the output reads the device,
// the device reads the sound).
void MorsePlayer::release() {
    positionTimer_.stop();
    if (output_) {
        output_->disconnect(this);
        output_->stop();
    }
    output_.reset();
    device_.reset();
    leadIn_.reset();
    sound_.reset();
    marks_.clear();
}

bool MorsePlayer::play(const QString& morse, qsizetype from, qsizetype to) {
    release();
    position_ = -1;
    error_ = AudioError::None;
    errorString_.clear();
    output_ = outputs_ ? outputs_() : nullptr;
    if (!output_) return failToStart(AudioError::NoDevice, {});
    if (!output_->open(settings_.clamped().sampleRate, BufferMs)) return failToStart(output_->error(), output_->errorString());

    ToneSettings settings = settings_;
    settings.sampleRate = output_->format().sampleRate();
    leadInFrames_ = LeadIn::framesOf(leadInMs_, settings.sampleRate);
    const ToneGenerator::SymbolStarted markStarted = [this](const MorseSymbol& symbol, std::int64_t firstSample) {
        if (symbol.isMark()) marks_.push_back({leadInFrames_ + firstSample, symbol.position});
    };
    if (conditions_.any()) {
        auto air = std::make_unique<AirSound>(morse, settings, conditions_, from, to, form_);
        air->setSymbolStarted(markStarted);
        sound_ = std::move(air);
    } else {
        auto clean = std::make_unique<MorseSound>(morse, settings, from, to, form_);
        clean->setSymbolStarted(markStarted);
        sound_ = std::move(clean);
    }
    leadIn_ = std::make_unique<LeadIn>(*sound_, leadInFrames_);
    device_ = std::make_unique<SampleSourceDevice>(*leadIn_, output_->format());
    connect(output_.get(), &AudioOutput::stateChanged, this, &MorsePlayer::onOutputStateChanged);
    connect(output_.get(), &AudioOutput::failed, this, &MorsePlayer::onOutputFailed);
    if (!output_->start(device_.get())) return failToStart(output_->error(), output_->errorString());
    positionTimer_.start();
    setState(State::Playing);
    return true;
}

void MorsePlayer::pause() {
    if (state_ != State::Playing) return;
    output_->suspend();
    positionTimer_.stop();
    setState(State::Paused);
}

void MorsePlayer::resume() {
    if (state_ != State::Paused) return;
    output_->resume();
    positionTimer_.start();
    setState(State::Playing);
}

void MorsePlayer::stop() {
    if (state_ == State::Stopped && !output_) return;
    release();
    setState(State::Stopped);
}

double MorsePlayer::playedMs() const {
    if (!output_) return 0;
    const int rate = output_->format().sampleRate();
    const qint64 played = std::max<qint64>(0, output_->processedFrames() - leadInFrames_);
    return rate > 0 ? double(played) * 1000 / rate : 0;
}

void MorsePlayer::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged(state_);
}

// The character whose mark the device has reached.
void MorsePlayer::updatePosition() {
    if (!output_) return;
    const qint64 played = output_->processedFrames();
    qsizetype reached = -1;
    while (!marks_.empty() && marks_.front().sample <= played) {
        reached = marks_.front().position;
        marks_.pop_front();
    }
    if (reached >= 0 && reached != position_) {
        position_ = reached;
        emit characterSounding(position_);
    }
}

// The output's signals are answered once they are over (queued), since answering them lets go
// of the output that sends them.
void MorsePlayer::onOutputStateChanged(AudioOutput::State state) {
    // A device runs dry (Idle) at the end of the sound, and also when the program was too busy
    // to make samples in time; only the first is the end.
    if (state != AudioOutput::State::Idle || !device_ || !device_->atEnd()) return;
    AudioOutput* output = output_.get();
    QMetaObject::invokeMethod(this, [this, output] {
        if (output_.get() != output || state_ == State::Stopped) return;
        updatePosition();
        release();
        setState(State::Stopped);
        emit finished();
    }, Qt::QueuedConnection);
}

void MorsePlayer::onOutputFailed() {
    AudioOutput* output = output_.get();
    QMetaObject::invokeMethod(this, [this, output] {
        if (output_.get() != output || !output_) return;
        const AudioError error = output_->error() == AudioError::None ? AudioError::Failed : output_->error();
        const QString message = output_->errorString().isEmpty() ? audioErrorText(error) : output_->errorString();
        release();
        error_ = error;
        errorString_ = message;
        setState(State::Stopped);
        emit errorOccurred(error_, errorString_);
    }, Qt::QueuedConnection);
}

}  // namespace sound
