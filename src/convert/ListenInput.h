#pragma once

#include "sound/recording/RecordingDecoder.h"

#include <QString>

#include <functional>
#include <optional>

namespace engine {
class ConversionPass;
}

// tappograph-convert --listen: the text of the Morse heard on an audio input, written to standard
// output as it is read.
namespace convert {

struct ListenRequest {
    std::optional<QString> device;  // nothing: the default input
    std::optional<double> seconds;  // nothing: until interrupted
    recording::DecoderLocks locks;
};

// What is wrong with --wpm N-M (nothing when it is usable): both speeds within those of the
// sound, the slower first.
std::optional<QString> checkSpeedRange(const recording::SpeedRange& range);

// Turns the Morse read into text, a word at a time, with `pass` (Morse to text): each word once
// its word gap is read, the rest at the end. Lines break before a word that would make them
// longer than LineLength.
class LiveText {
public:
    static constexpr qsizetype LineLength = 72;

    LiveText(const engine::ConversionPass& pass, std::function<void(const QString&)> write);
    void add(const QString& morse);
    void finish();

private:
    void writeWords(const QString& morse);

    const engine::ConversionPass& pass_;
    std::function<void(const QString&)> write_;
    QString pending_;
    qsizetype column_ = 0;
};

// Listens until the time is up, the input fails, or the program is interrupted (SIGINT, SIGTERM,
// SIGHUP: what was heard is still written). The exit status: 0 done, 1 the input is unknown,
// cannot be started or failed, or standard output could not take the text (`say` tells why).
int listen(const ListenRequest& request, const engine::ConversionPass& pass, const std::function<void(const QString&)>& say);

}  // namespace convert
