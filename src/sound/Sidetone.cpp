#include "sound/Sidetone.h"

#include "sound/LeadIn.h"
#include "sound/SampleSourceDevice.h"

#include <QIODevice>

#include <algorithm>

namespace sound {
namespace {

// A source that hands on what a KeyedTone makes, a given number of frames at a time.
class Frames final : public SampleSource {
public:
    Frames(KeyedTone& tone, qsizetype frames) : tone_(tone), left_(frames) {}
    int sampleRate() const override { return tone_.sampleRate(); }
    // With 100 frames left, requests for 64 ask the tone for 64, then 36, then 0; the short read
    // tells SampleSourceDevice to finish.
    qsizetype read(float* out, qsizetype frames) override {
        const qsizetype n = std::min(frames, left_);
        left_ -= n;
        return tone_.read(out, n);
    }

private:
    KeyedTone& tone_;
    qsizetype left_;
};

}  // namespace

Sidetone::Sidetone(AudioOutputFactory outputs, QObject* parent) : QObject(parent), outputs_(std::move(outputs)) {
    feedTimer_.setInterval(FeedIntervalMs);
    feedTimer_.setTimerType(Qt::PreciseTimer);
    connect(&feedTimer_, &QTimer::timeout, this, &Sidetone::feed);
}

Sidetone::~Sidetone() { close(); }

void Sidetone::setTone(const ToneSettings& settings) {
    settings_ = settings;
    if (!output_) return;
    ToneSettings s = settings_;
    s.sampleRate = output_->format().sampleRate();
    // A new tone replaces the old one while the output stays open, and a key held down is carried
    // over to it.
    tone_ = std::make_unique<KeyedTone>(s);
    tone_->setKeyDown(keyDown_);
}

bool Sidetone::fail(AudioError error, const QString& message) {
    // This destroys the output, so `message` must not refer to anything inside it; callers pass a
    // copy.
    close();
    error_ = error;
    errorString_ = message.isEmpty() ? audioErrorText(error) : message;
    emit errorOccurred(error_, errorString_);
    return false;
}

void Sidetone::close() {
    feedTimer_.stop();
    if (output_) {
        output_->disconnect(this);
        output_->stop();
    }
    // The device from startPush belongs to the output and must not be used once that is gone.
    input_ = nullptr;
    output_.reset();
    tone_.reset();
}

bool Sidetone::setEnabled(bool enabled) {
    if (!enabled) {
        close();
        return true;
    }
    if (output_) return true;
    error_ = AudioError::None;
    errorString_.clear();
    output_ = outputs_ ? outputs_() : nullptr;
    if (!output_) return fail(AudioError::NoDevice, {});
    if (!output_->open(settings_.clamped().sampleRate, BufferMs)) return fail(output_->error(), output_->errorString());
    input_ = output_->startPush();
    if (!input_) return fail(output_->error(), output_->errorString());
    connect(output_.get(), &AudioOutput::failed, this, [this] {
        // Answered once the output's signal is over: failing lets go of the output.
        QMetaObject::invokeMethod(this, [this] {
            if (output_) fail(output_->error() == AudioError::None ? AudioError::Failed : output_->error(),
                              output_->errorString());
        }, Qt::QueuedConnection);
    });
    setTone(settings_);
    leadInLeft_ = LeadIn::framesOf(leadInMs_, output_->format().sampleRate());
    feed();
    feedTimer_.start();
    return true;
}

void Sidetone::keyDown() {
    keyDown_ = true;
    if (tone_) tone_->setKeyDown(true);
    // Feeding now puts the change right behind the samples already buffered, without waiting for
    // the timer.
    feed();
}

void Sidetone::keyUp() {
    keyDown_ = false;
    if (tone_) tone_->setKeyDown(false);
    feed();
}

// Fills the room the output has (at most its short buffer) with what is left of the opening's
// silence, then the tone as the key is now.
void Sidetone::feed() {
    if (!output_ || !input_ || !tone_) return;
    const QAudioFormat format = output_->format();
    const qint64 frames = output_->bytesFree() / format.bytesPerFrame();
    if (frames <= 0) return;
    bytes_.resize(qsizetype(frames * format.bytesPerFrame()));
    Frames source(*tone_, qsizetype(frames));
    LeadIn silenceFirst(source, leadInLeft_);
    SampleSourceDevice device(silenceFirst, format);
    const qint64 made = device.produce(bytes_.data(), bytes_.size());
    leadInLeft_ = silenceFirst.silenceLeft();
    input_->write(bytes_.constData(), made);
}

}  // namespace sound
