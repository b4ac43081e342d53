#pragma once

#include "sound/listen/AudioInput.h"

#include <QPointer>

#include <memory>
#include <optional>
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

// Makes scripted inputs for whoever asks, and keeps what was asked and what was made.
struct ScriptedInputs {
    double rate = 8000;
    bool startable = true;
    std::vector<std::optional<listen::InputDevice>> asked;
    std::vector<QPointer<ScriptedAudioInput>> made;

    listen::AudioInputFactory factory() {
        return [this](const std::optional<listen::InputDevice>& device) {
            asked.push_back(device);
            auto input = std::make_unique<ScriptedAudioInput>(rate, startable);
            made.emplace_back(input.get());
            return std::unique_ptr<listen::AudioInput>(std::move(input));
        };
    }
    // The input made last (null when none is, or it is gone).
    ScriptedAudioInput* last() const { return made.empty() ? nullptr : made.back().data(); }
};

}  // namespace listen_test
