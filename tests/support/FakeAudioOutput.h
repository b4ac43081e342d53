#pragma once

#include "sound/AudioOutput.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPointer>

#include <memory>

// The test double of the audio-output seam: a sound device that is there or missing, starts
// or refuses, and plays only when the test says so.
namespace sound::test {

class FakeAudioOutput final : public AudioOutput {
    Q_OBJECT
public:
    struct Behaviour {
        bool deviceMissing = false;  // open() fails: no device
        bool refuseStart = false;    // start() fails
        int sampleRate = 0;          // the rate the device picks; 0: the one asked for
        int channels = 1;
        QAudioFormat::SampleFormat sampleFormat = QAudioFormat::Int16;
        // A pulled source is read this many frames ahead of what is played, as a device's
        // buffer fills ahead of the speaker.
        int readAheadFrames = 0;
    };

    explicit FakeAudioOutput(const Behaviour& behaviour, QObject* parent = nullptr);

    bool open(int sampleRate, int bufferMs) override;
    QAudioFormat format() const override { return format_; }
    bool start(QIODevice* source) override;
    QIODevice* startPush() override;
    qsizetype bytesFree() const override;
    void suspend() override;
    void resume() override;
    void stop() override;
    State state() const override { return state_; }
    qint64 processedFrames() const override { return processedFrames_; }
    AudioError error() const override { return error_; }
    QString errorString() const override { return audioErrorText(error_); }

    // What the test does as the device:
    // Plays `frames` frames: pulled from the source, or taken from what was pushed. Returns how
    // many it got; a pulled source that has nothing more turns the state Idle, as a real
    // device does when it runs dry.
    qsizetype play(qsizetype frames);
    // The device breaks down: it stops with an error.
    void breakDown();

    // What the test reads back.
    int requestedRate = 0;
    int requestedBufferMs = 0;
    QByteArray played;  // every byte played, in format()
    // Bytes pushed and not yet played.
    qsizetype queuedBytes() const { return qsizetype(pushed_.size()); }
    qsizetype bufferBytes() const { return bufferBytes_; }

private:
    friend class PushDevice;
    void setState(State state);

    Behaviour behaviour_;
    QAudioFormat format_;
    qsizetype bufferBytes_ = 0;
    QIODevice* source_ = nullptr;
    std::unique_ptr<QIODevice> pushDevice_;
    QByteArray pushed_;
    QByteArray pulledAhead_;  // read from the source, not yet played
    State state_ = State::Stopped;
    qint64 processedFrames_ = 0;
    AudioError error_ = AudioError::None;
};

// Makes fake outputs with the behaviour set in `next` and keeps them for the test.
class FakeAudioDevices {
public:
    FakeAudioOutput::Behaviour next;

    AudioOutputFactory factory();
    // The outputs made so far (null once the program has deleted one).
    QList<QPointer<FakeAudioOutput>> made;
    FakeAudioOutput* last() const { return made.isEmpty() ? nullptr : made.last().data(); }
};

}  // namespace sound::test
