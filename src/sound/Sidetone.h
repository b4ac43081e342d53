#pragma once

#include "sound/AudioOutput.h"
#include "sound/KeyedTone.h"
#include "sound/MorseTiming.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <memory>

class QIODevice;

namespace sound {

// The tone of the manual key. While enabled it keeps an audio output open with a short
// buffer and keeps it fed a few milliseconds ahead; a key press or release changes the tone
// from the next samples written, so it is heard within about BufferMs of the key.
class Sidetone : public QObject {
    Q_OBJECT
public:
    explicit Sidetone(AudioOutputFactory outputs = qtAudioOutputFactory(), QObject* parent = nullptr);
    ~Sidetone() override;

    // Pitch, volume and rise of the tone (the timing is not used); takes effect at once.
    void setTone(const ToneSettings& settings);

    // The silence played when the output opens, before the tone, so that a device that wakes on
    // sound (Bluetooth headphones) hears the first element keyed; from the next opening.
    void setLeadInMs(int ms) { leadInMs_ = std::max(0, ms); }

    // Opens (true) or closes (false) the output. False, with error() and errorOccurred, when it
    // cannot be opened; the sidetone then stays disabled and the key works without it.
    bool setEnabled(bool enabled);
    bool isEnabled() const { return output_ != nullptr; }

    void keyDown();
    void keyUp();
    bool isKeyDown() const { return keyDown_; }

    AudioError error() const { return error_; }
    QString errorString() const { return errorString_; }

    // The most sound that waits in the output ahead of the key.
    static constexpr int BufferMs = 10;
    // How often the output is topped up.
    static constexpr int FeedIntervalMs = 5;

signals:
    void errorOccurred(sound::AudioError error, const QString& message);

private:
    void feed();
    bool fail(AudioError error, const QString& message);
    void close();

    AudioOutputFactory outputs_;
    ToneSettings settings_;
    std::unique_ptr<AudioOutput> output_;
    QIODevice* input_ = nullptr;  // the output's, for the samples
    std::unique_ptr<KeyedTone> tone_;
    QByteArray bytes_;
    int leadInMs_ = 0;
    qint64 leadInLeft_ = 0;  // frames of the opening's silence still to feed
    QTimer feedTimer_;
    bool keyDown_ = false;
    AudioError error_ = AudioError::None;
    QString errorString_;
};

}  // namespace sound
