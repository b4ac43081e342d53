#pragma once

#include "sound/listen/AudioInput.h"

#include <span>
#include <vector>

namespace listen_test {

// An audio input whose samples the test hands over, in blocks of the sizes it chooses; it can
// refuse to start, and fail as an unplugged device does.
class ScriptedAudioInput : public listen::AudioInput {
public:
    explicit ScriptedAudioInput(double rate, bool startable = true) : rate_(rate), startable_(startable) {}

    bool start() override {
        started_ = startable_;
        error_ = startable_ ? QString() : QStringLiteral("Scripted input refuses to start.");
        return startable_;
    }
    void stop() override { started_ = false; }
    double sampleRate() const override { return rate_; }
    QString description() const override { return QStringLiteral("Scripted input"); }
    QString errorString() const override { return error_; }

    bool started() const { return started_; }
    // Hands over a block, as a device would (nothing when not started).
    void play(std::span<const float> samples) {
        if (started_) emit samplesRead(samples);
    }
    void unplug() {
        started_ = false;
        error_ = QStringLiteral("Scripted input is no longer there.");
        emit failed();
    }

private:
    double rate_;
    bool startable_;
    bool started_ = false;
    QString error_;
};

}  // namespace listen_test
