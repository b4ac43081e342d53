#include "support/FakeAudioOutput.h"

#include <algorithm>

namespace sound::test {

// What startPush() hands out: the bytes written wait in the output until played.
class PushDevice final : public QIODevice {
public:
    explicit PushDevice(FakeAudioOutput& output) : output_(output) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 taken = std::min<qint64>(size, output_.bytesFree());
        output_.pushed_.append(data, taken);
        return taken;
    }

private:
    FakeAudioOutput& output_;
};

FakeAudioOutput::FakeAudioOutput(const Behaviour& behaviour, QObject* parent)
    : AudioOutput(parent), behaviour_(behaviour) {}

bool FakeAudioOutput::open(int sampleRate, int bufferMs) {
    requestedRate = sampleRate;
    requestedBufferMs = bufferMs;
    if (behaviour_.deviceMissing) {
        error_ = AudioError::NoDevice;
        return false;
    }
    format_.setSampleRate(behaviour_.sampleRate > 0 ? behaviour_.sampleRate : sampleRate);
    format_.setChannelCount(behaviour_.channels);
    format_.setSampleFormat(behaviour_.sampleFormat);
    bufferBytes_ = format_.bytesForDuration(qint64(bufferMs) * 1000);
    error_ = AudioError::None;
    return true;
}

bool FakeAudioOutput::start(QIODevice* source) {
    if (behaviour_.deviceMissing || behaviour_.refuseStart || !format_.isValid()) {
        error_ = behaviour_.deviceMissing ? AudioError::NoDevice : AudioError::OpenFailed;
        return false;
    }
    source_ = source;
    pulledAhead_.clear();
    processedFrames_ = 0;
    setState(State::Active);
    return true;
}

QIODevice* FakeAudioOutput::startPush() {
    if (!start(nullptr)) return nullptr;
    pushDevice_ = std::make_unique<PushDevice>(*this);
    pushed_.clear();
    return pushDevice_.get();
}

qsizetype FakeAudioOutput::bytesFree() const {
    if (state_ == State::Stopped) return 0;
    return std::max<qsizetype>(0, bufferBytes_ - qsizetype(pushed_.size()));
}

void FakeAudioOutput::suspend() {
    if (state_ == State::Active || state_ == State::Idle) setState(State::Suspended);
}

void FakeAudioOutput::resume() {
    if (state_ == State::Suspended) setState(State::Active);
}

void FakeAudioOutput::stop() {
    source_ = nullptr;
    pushDevice_.reset();
    pushed_.clear();
    pulledAhead_.clear();
    if (state_ != State::Stopped) setState(State::Stopped);
}

qsizetype FakeAudioOutput::play(qsizetype frames) {
    if (state_ != State::Active && state_ != State::Idle) return 0;
    const int frameBytes = format_.bytesPerFrame();
    QByteArray chunk;
    if (source_) {
        const qint64 wanted = qint64(frames + behaviour_.readAheadFrames) * frameBytes;
        if (wanted > pulledAhead_.size()) pulledAhead_ += source_->read(wanted - pulledAhead_.size());
        chunk = pulledAhead_.left(qsizetype(frames) * frameBytes);
        pulledAhead_.remove(0, chunk.size());
    } else {
        chunk = pushed_.left(qsizetype(frames) * frameBytes);
        pushed_.remove(0, chunk.size());
    }
    played += chunk;
    const qsizetype got = chunk.size() / frameBytes;
    processedFrames_ += got;
    if (got < frames) {
        setState(State::Idle);
    } else if (state_ == State::Idle) {
        setState(State::Active);
    }
    return got;
}

void FakeAudioOutput::breakDown() {
    source_ = nullptr;
    error_ = AudioError::Failed;
    state_ = State::Stopped;
    emit stateChanged(state_);
    emit failed();
}

void FakeAudioOutput::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged(state_);
}

AudioOutputFactory FakeAudioDevices::factory() {
    return [this] {
        auto output = std::make_unique<FakeAudioOutput>(next);
        made.append(output.get());
        return std::unique_ptr<AudioOutput>(std::move(output));
    };
}

}  // namespace sound::test
