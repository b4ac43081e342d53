#pragma once

#include "sound/listen/AudioInput.h"

#include <QAudioDevice>
#include <QAudioFormat>

#include <memory>
#include <vector>

class QAudioSource;
class QIODevice;
class QMediaDevices;

namespace listen {

// Reads a QAudioDevice through QAudioSource, pushed: whatever the device has is read when it
// says so, turned into mono floats and handed on. A device that leaves the list of inputs, or a
// source that stops with an error, fails.
class QtAudioInput : public AudioInput {
    Q_OBJECT
public:
    // `missing`: the name of the input asked for when `device` is null because it is not there.
    explicit QtAudioInput(QAudioDevice device, QString missing = {}, QObject* parent = nullptr);
    ~QtAudioInput() override;

    bool start() override;
    void stop() override;
    double sampleRate() const override { return format_.sampleRate(); }
    QString description() const override { return device_.isNull() ? missing_ : device_.description(); }
    QString errorString() const override { return errorString_; }

private:
    void readAvailable();
    void onStateChanged();
    void checkStillListed();
    void fail(const QString& reason);

    QAudioDevice device_;
    QString missing_;
    QAudioFormat format_;
    std::unique_ptr<QAudioSource> source_;
    std::unique_ptr<QMediaDevices> devices_;
    QIODevice* io_ = nullptr;
    bool inNotice_ = false;  // within a notice of the source or of the device list
    QString errorString_;
    QByteArray bytes_;          // read, not yet a whole frame
    std::vector<float> mono_;
};

}  // namespace listen
