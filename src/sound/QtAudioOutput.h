#pragma once

#include "sound/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioSink>

#include <memory>

namespace sound {

// AudioOutput on Qt Multimedia's QAudioSink. Mono is asked for; a device that wants more
// channels or another rate or sample format gets what it wants (SampleSourceDevice converts).
class QtAudioOutput final : public AudioOutput {
    Q_OBJECT
public:
    // `device`: a null device (the default) means the system's default output.
    explicit QtAudioOutput(QAudioDevice device = {}, QObject* parent = nullptr);
    ~QtAudioOutput() override;

    bool open(int sampleRate, int bufferMs) override;
    QAudioFormat format() const override { return format_; }
    bool start(QIODevice* source) override;
    QIODevice* startPush() override;
    qsizetype bytesFree() const override;
    void suspend() override;
    void resume() override;
    void stop() override;
    State state() const override;
    qint64 processedFrames() const override;
    AudioError error() const override { return error_; }
    QString errorString() const override { return errorString_; }

private:
    bool fail(AudioError error, const QString& detail = {});
    void onSinkStateChanged(QAudio::State state);

    QAudioDevice device_;
    QAudioFormat format_;
    std::unique_ptr<QAudioSink> sink_;
    AudioError error_ = AudioError::None;
    QString errorString_;
};

}  // namespace sound
