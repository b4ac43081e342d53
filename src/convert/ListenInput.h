#pragma once

#include "sound/listen/SignalSpots.h"
#include "sound/recording/RecordingDecoder.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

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
    bool allSignals = false;  // --all-signals: every keyed tone is read, its callsigns written as spots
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

// --all-signals: each callsign read, one a line as it is read, "HH:MM:SS  700 Hz  DL1ABC" (the
// time of day in UTC while listening, the time from the start of a recording; the pitch of the
// line it was read on, to the nearest 10 Hz; two blanks apart). Each line of a signal tells a
// callsign once.
class SpotLines {
public:
    SpotLines(const engine::ConversionPass& pass, std::function<QTime(double seconds)> timeOf,
              std::function<void(const QString&)> write);
    void take(const std::vector<listen::SignalNews>& news);

private:
    listen::SignalSpotter spotter_;
    std::function<QTime(double)> timeOf_;
    std::function<void(const QString&)> write_;
};

// tappograph-convert --from-audio FILE --all-signals: the spots of a recording, read as a live
// input would read it. The exit status as for listen(): 1 when the file cannot be read as sound.
int spotRecording(const QString& path, const recording::DecoderLocks& locks, const engine::ConversionPass& pass,
                  const std::function<void(const QString&)>& say);

// Listens until the time is up, the input fails, or the program is interrupted (SIGINT, SIGTERM,
// SIGHUP: what was heard is still written). The exit status: 0 done, 1 the input is unknown,
// cannot be started or failed, or standard output could not take the text (`say` tells why).
int listen(const ListenRequest& request, const engine::ConversionPass& pass, const std::function<void(const QString&)>& say);

}  // namespace convert
