/*
 * Plays samples through a QAudioSink, either pulled from a QIODevice given to start or written by
 * the caller into the device that startPush returns. A successful open has to come first, since it
 * chooses the format and creates the sink; without a sink, starting fails and the controls do
 * nothing. Changes of the sink's state are translated into AudioOutput signals, while errors are
 * kept as a code and a text for the caller to fetch.
 */
#include "sound/QtAudioOutput.h"

#include <QMediaDevices>

namespace sound {

QString audioErrorText(AudioError error) {
    switch (error) {
    case AudioError::None: return {};
    case AudioError::NoDevice: return QStringLiteral("No audio output device is available.");
    case AudioError::OpenFailed: return QStringLiteral("The audio output device could not be started.");
    case AudioError::Failed: return QStringLiteral("The audio output device stopped with an error.");
    }
    return {};
}

AudioOutputFactory qtAudioOutputFactory() {
    return [] { return std::unique_ptr<AudioOutput>(std::make_unique<QtAudioOutput>()); };
}

QtAudioOutput::QtAudioOutput(QAudioDevice device, QObject* parent) : AudioOutput(parent), device_(std::move(device)) {}

// Disconnecting first keeps the state change caused by stop from reaching an object that is being
// destroyed.
QtAudioOutput::~QtAudioOutput() {
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
    }
}

// Returns false so that a caller can record the error and leave in one statement.
bool QtAudioOutput::fail(AudioError error, const QString& detail) {
    error_ = error;
    errorString_ = audioErrorText(error);
    if (!detail.isEmpty()) errorString_ += QStringLiteral(" (%1)").arg(detail);
    return false;
}

namespace {

QString sinkErrorText(QAudio::Error error) {
    switch (error) {
    case QAudio::NoError: return {};
    case QAudio::OpenError: return QStringLiteral("the device could not be opened");
    case QAudio::IOError: return QStringLiteral("the device could not take the samples");
    case QAudio::UnderrunError: return QStringLiteral("the samples did not come fast enough");
    case QAudio::FatalError: return QStringLiteral("the device is no longer usable");
    }
    return {};
}

// Mono 16-bit at the rate asked for when the device takes it, else mono floats, else what the
// device prefers.
QAudioFormat formatFor(const QAudioDevice& device, int sampleRate) {
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    for (const QAudioFormat::SampleFormat sampleFormat : {QAudioFormat::Int16, QAudioFormat::Float}) {
        format.setSampleFormat(sampleFormat);
        if (device.isFormatSupported(format)) return format;
    }
    // The preferred format may differ in rate and channel count too, so callers read format()
    // after open instead of assuming the rate they asked for.
    return device.preferredFormat();
}

}  // namespace

bool QtAudioOutput::open(int sampleRate, int bufferMs) {
    // The old sink is still connected here and may report while stopping, so the error is cleared
    // only afterwards.
    stop();
    sink_.reset();
    error_ = AudioError::None;
    errorString_.clear();
    // The default device is looked up at each open, so a changed system default takes effect at
    // the next one.
    const QAudioDevice device = device_.isNull() ? QMediaDevices::defaultAudioOutput() : device_;
    if (device.isNull()) return fail(AudioError::NoDevice);
    format_ = formatFor(device, sampleRate);
    if (!format_.isValid() || format_.sampleFormat() == QAudioFormat::Unknown) {
        return fail(AudioError::OpenFailed, QStringLiteral("no sample format in common with %1").arg(device.description()));
    }
    sink_ = std::make_unique<QAudioSink>(device, format_);
    // bytesForDuration takes microseconds: 150 ms of mono 16-bit at 44100 Hz is 6615 frames, 13230
    // bytes. The size has to be set before the sink starts to have an effect.
    sink_->setBufferSize(format_.bytesForDuration(qint64(bufferMs) * 1000));
    connect(sink_.get(), &QAudioSink::stateChanged, this, &QtAudioOutput::onSinkStateChanged);
    return true;
}

bool QtAudioOutput::start(QIODevice* source) {
    if (!sink_) return fail(AudioError::OpenFailed);
    sink_->start(source);
    // Starting in pull mode returns nothing, so the sink's error is the only sign of failure.
    if (sink_->error() != QAudio::NoError) return fail(AudioError::OpenFailed, sinkErrorText(sink_->error()));
    return true;
}

QIODevice* QtAudioOutput::startPush() {
    if (!sink_) {
        fail(AudioError::OpenFailed);
        return nullptr;
    }
    QIODevice* device = sink_->start();
    if (!device || sink_->error() != QAudio::NoError) {
        fail(AudioError::OpenFailed, sinkErrorText(sink_->error()));
        return nullptr;
    }
    return device;
}

qsizetype QtAudioOutput::bytesFree() const { return sink_ ? sink_->bytesFree() : 0; }

void QtAudioOutput::suspend() {
    if (sink_) sink_->suspend();
}

void QtAudioOutput::resume() {
    if (sink_) sink_->resume();
}

void QtAudioOutput::stop() {
    if (sink_) sink_->stop();
}

AudioOutput::State QtAudioOutput::state() const {
    if (!sink_) return State::Stopped;
    switch (sink_->state()) {
    case QAudio::ActiveState: return State::Active;
    case QAudio::SuspendedState: return State::Suspended;
    case QAudio::IdleState: return State::Idle;
    case QAudio::StoppedState: return State::Stopped;
    }
    return State::Stopped;
}

qint64 QtAudioOutput::processedFrames() const {
    // Time is converted at the opened format's rate, so one second at 48000 Hz counts as 48000
    // frames, whatever the channel count.
    return sink_ ? format_.framesForDuration(sink_->processedUSecs()) : 0;
}

void QtAudioOutput::onSinkStateChanged(QAudio::State state) {
    // An underrun only means that samples came late, so it is passed on as an ordinary state
    // change. Other errors are recorded before the signals go out, so that listeners can already
    // read them.
    if (state == QAudio::StoppedState && sink_ && sink_->error() != QAudio::NoError &&
        sink_->error() != QAudio::UnderrunError) {
        fail(AudioError::Failed, sinkErrorText(sink_->error()));
        emit stateChanged(State::Stopped);
        emit failed();
        return;
    }
    emit stateChanged(this->state());
}

}  // namespace sound
