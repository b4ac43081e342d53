#pragma once

#include "sound/AirConditions.h"
#include "sound/AudioOutput.h"
#include "sound/MorseTiming.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace sound {

class LeadIn;
class SampleSource;
class SampleSourceDevice;

// Plays a Morse text on the audio output and tells which character is sounding. The samples
// are made while the device asks for them, so a text of any length starts at once and takes
// no memory of its own. Without an audio device, or when the device fails, the player tells
// so (errorOccurred) and stays stopped; nothing else is affected.
class MorsePlayer : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Playing, Paused };
    Q_ENUM(State)

    explicit MorsePlayer(AudioOutputFactory outputs = qtAudioOutputFactory(), QObject* parent = nullptr);
    ~MorsePlayer() override;

    // The tone and timing of the next play() (the sample rate is the device's).
    void setSettings(const ToneSettings& settings) { settings_ = settings; }
    const ToneSettings& settings() const { return settings_; }
    // The form the next play() reads the text in; nothing: the form the text is written in.
    void setForm(std::optional<MorseForm> form) { form_ = form; }
    // The conditions on the air the next play() sounds in (none: a clean tone).
    void setConditions(const AirConditions& conditions) { conditions_ = conditions; }
    // The silence the next play() sends before the Morse, so that a device that wakes on sound
    // (Bluetooth headphones) is awake for the first mark. Positions and playedMs() count from
    // the first mark, not from the start of the silence.
    void setLeadInMs(int ms) { leadInMs_ = std::max(0, ms); }

    // Plays the characters `from` .. `to` (exclusive; -1 the end) of `morse`, after stopping
    // what was playing. False, with error() and errorOccurred, when there is no device or it
    // does not start.
    bool play(const QString& morse, qsizetype from = 0, qsizetype to = -1);
    void pause();
    void resume();
    // Stops at once; finished is not emitted.
    void stop();

    State state() const { return state_; }
    // The index in the text of the dot or dash sounding now (or last, during a gap); -1 when
    // nothing has sounded yet.
    qsizetype position() const { return position_; }

    // How much of the sound the device has played, in milliseconds: the time of the sound as
    // it is heard. 0 while nothing plays or while the lead-in's silence plays.
    double playedMs() const;

    AudioError error() const { return error_; }
    QString errorString() const { return errorString_; }

    // How often the position is looked at while playing.
    static constexpr int PositionIntervalMs = 15;
    // How far the sound runs ahead of the device: room for the program to be busy a moment.
    static constexpr int BufferMs = 150;

signals:
    void stateChanged(sound::MorsePlayer::State state);
    // The dot or dash at `index` of the text is sounding now.
    void characterSounding(qsizetype index);
    // Everything was played.
    void finished();
    void errorOccurred(sound::AudioError error, const QString& message);

private:
    void setState(State state);
    void updatePosition();
    void onOutputStateChanged(AudioOutput::State state);
    void onOutputFailed();
    bool failToStart(AudioError error, const QString& message);
    void release();

    AudioOutputFactory outputs_;
    ToneSettings settings_;
    std::optional<MorseForm> form_;
    std::unique_ptr<AudioOutput> output_;
    AirConditions conditions_;
    std::unique_ptr<SampleSource> sound_;
    int leadInMs_ = 0;
    qint64 leadInFrames_ = 0;  // of the playing
    std::unique_ptr<LeadIn> leadIn_;  // reads sound_
    std::unique_ptr<SampleSourceDevice> device_;
    struct MarkStart {
        std::int64_t sample;
        qsizetype position;
    };
    std::deque<MarkStart> marks_;  // marks made and not yet reached by the device
    QTimer positionTimer_;
    State state_ = State::Stopped;
    qsizetype position_ = -1;
    AudioError error_ = AudioError::None;
    QString errorString_;
};

}  // namespace sound
