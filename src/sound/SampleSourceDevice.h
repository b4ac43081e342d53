#pragma once

#include "sound/ToneGenerator.h"

#include <QAudioFormat>
#include <QIODevice>

#include <vector>

namespace sound {

// A read-only QIODevice over a SampleSource, for QAudioSink's pull mode: the samples are made
// when the device asks for them, in its format (the mono samples are copied to every channel).
// It reads nothing more once the source has ended.
class SampleSourceDevice final : public QIODevice {
    Q_OBJECT
public:
    SampleSourceDevice(SampleSource& source, const QAudioFormat& format, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override { return ended_; }

    // Makes as many whole frames as fit in `maxBytes`, in the device's format; returns the bytes made.
    qint64 produce(char* out, qint64 maxBytes);

    // How many frames have been read from it.
    qint64 framesRead() const { return framesRead_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SampleSource& source_;
    QAudioFormat format_;
    std::vector<float> block_;
    qint64 framesRead_ = 0;
    bool ended_ = false;
};

}  // namespace sound
