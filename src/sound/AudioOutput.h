#pragma once

#include <QAudioFormat>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace sound {

// Why sound cannot be heard.
enum class AudioError {
    None,
    NoDevice,    // the machine has no audio output device
    OpenFailed,  // the device refused to start
    Failed,      // the device stopped with an error while sounding
};

// The audio-output seam: the one place where samples leave the program for a sound device.
// The program uses the Qt Multimedia implementation (QtAudioOutput); tests use
// test::FakeAudioOutput (tests/support), which simulates a device that is missing, refuses or fails.
class AudioOutput : public QObject {
    Q_OBJECT
public:
    enum class State {
        Stopped,    // not started, stopped, or failed
        Active,     // sounding
        Suspended,  // paused
        Idle,       // started, but the source has nothing more for now (a pulled source at its end)
    };

    using QObject::QObject;

    // Prepares the default output device for about `sampleRate` (the device may choose another
    // rate, channel count or sample format: see format()), with a buffer of about `bufferMs`
    // milliseconds (how far the sound lags behind the samples). False, with error() and
    // errorString(), when there is no device or it cannot take the sound.
    virtual bool open(int sampleRate, int bufferMs) = 0;
    virtual QAudioFormat format() const = 0;

    // Starts sounding, pulling samples from `source` (in format()) as the device needs them.
    virtual bool start(QIODevice* source) = 0;
    // Starts sounding samples that the caller writes into the device returned (in format());
    // nullptr on failure.
    virtual QIODevice* startPush() = 0;
    // For a pushed start: how many bytes the device takes now without waiting.
    virtual qsizetype bytesFree() const = 0;

    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;

    virtual State state() const = 0;
    // How many frames the device has taken since it was started.
    virtual qint64 processedFrames() const = 0;

    virtual AudioError error() const = 0;
    virtual QString errorString() const = 0;

signals:
    void stateChanged(sound::AudioOutput::State state);
    // The device stopped with an error (state() is Stopped, error() tells why).
    void failed();
};

// Makes a new output for each use (a device may come and go between uses).
using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

// Qt Multimedia: QAudioSink on QMediaDevices::defaultAudioOutput().
AudioOutputFactory qtAudioOutputFactory();

// Fixed English texts of the errors, for callers without language files (the window takes
// its own texts from them).
QString audioErrorText(AudioError error);

}  // namespace sound
