#pragma once

#include "sound/listen/AllSignals.h"
#include "sound/listen/AudioInput.h"
#include "sound/recording/RecordingDecoder.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace listen {

// Morse read live from an audio input: its samples go through the recording decoder as they
// come, and what the decoder is sure of is handed on at once. Ends when told to, after a set
// time of sound, or when the input fails; what was read is kept in every case.
class LiveReading : public QObject {
    Q_OBJECT
public:
    LiveReading(std::unique_ptr<AudioInput> input, const recording::DecoderLocks& locks = {},
                engine::morse::Layout layout = engine::morse::Layout::Spaced, QObject* parent = nullptr);
    ~LiveReading() override;

    // Starts reading; false, with errorString(), when the input cannot be started.
    bool start();
    // Ends the reading: the rest of the Morse is handed on, then ended().
    void stop();
    // From the next samples on, the reading starts afresh with `locks`: what it has learnt of the
    // tone and the speed is forgotten (a reset of the learning when the locks stay as they
    // were), and the Morse read until now is handed on first. Before start(), only the locks
    // are set.
    void restart(const recording::DecoderLocks& locks);
    const recording::DecoderLocks& locks() const { return locks_; }
    // Before start(): every keyed tone is read, each in a line of its own (AllSignalsReader);
    // what is read comes by signalsRead() instead of morseRead(), and decoder() stays null.
    void readAllSignals() { allSignals_ = true; }
    bool readsAllSignals() const { return allSignals_; }
    // Ends the reading by itself once this much sound has been read (with --seconds).
    void stopAfter(double seconds) { stopAfterSeconds_ = seconds; }

    bool running() const { return decoder_ != nullptr || reader_ != nullptr; }
    // Seconds of sound read since the start.
    double secondsRead() const;
    QString errorString() const { return errorString_; }
    const AudioInput& input() const { return *input_; }
    // The decoder reading now, for what it hears (tone, speed, squelch); null when not running.
    const recording::RecordingDecoder* decoder() const { return decoder_.get(); }
    // Reading all signals: the reader; null when not running.
    const AllSignalsReader* allSignals() const { return reader_.get(); }

signals:
    // Notation read since the last time, in the layout asked for.
    void morseRead(const QString& morse);
    // Reading all signals: what happened on the lines since the last time.
    void signalsRead(const std::vector<listen::SignalNews>& news);
    // Samples just read, after the decoder has had them.
    void heard(std::span<const float> samples);
    // The reading has ended: by stop() or its time (`failure` empty), or because the input
    // failed (`failure` says why). running() is false.
    void ended(const QString& failure);

private:
    void read(std::span<const float> samples);
    void end(const QString& failure);
    void startReading();
    void handOnNews();

    std::unique_ptr<AudioInput> input_;
    recording::DecoderLocks locks_;
    engine::morse::Layout layout_;
    std::unique_ptr<recording::RecordingDecoder> decoder_;
    bool allSignals_ = false;
    std::unique_ptr<AllSignalsReader> reader_;
    double rate_ = 0;
    std::int64_t samples_ = 0;
    std::optional<double> stopAfterSeconds_;
    QString errorString_;
};

}  // namespace listen
