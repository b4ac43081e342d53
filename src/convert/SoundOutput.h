#pragma once

#include "sound/AirConditions.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// tappograph-convert --audio: the sound of the Morse of the pass instead of its text.
namespace convert {

struct SoundRequest {
    std::optional<QString> file;  // --audio FILE ("-": WAV to standard output)
    std::optional<int> wpm;
    std::optional<int> farnsworth;
    std::optional<int> extraWordSpace;
    std::optional<int> tone;
    std::optional<int> rate;
    std::optional<double> volume;

    bool wanted() const { return file.has_value(); }
};

extern const char* const kSoundUsage;

enum class OptionTaken { No, Yes, Wrong };

// Takes the sound option at arguments[i] with its value (i moves past what it takes). Wrong,
// with `error`, for a missing or bad value.
OptionTaken takeSoundOption(const QStringList& arguments, qsizetype& i, SoundRequest& request, QString& error);

// What is wrong with the sound options as a whole, once all are read (nothing when all is well).
std::optional<QString> checkSoundRequest(const SoundRequest& request);

// The overall speed the sound is made at: the Farnsworth speed in effect, else the character
// speed (the options over the stored sound settings).
int overallWpm(const SoundRequest& request);

// Streams the whole Morse text into `sink`, piece by piece; false when that failed (it has said
// why). writeSound may call it more than once.
using MorseStream = std::function<bool(const std::function<void(QStringView)>& sink)>;

// Writes the sound of the Morse that `morse` streams, with the request's options over the
// stored sound settings. Returns the exit status: 0 done, 1 failed (nothing is left under the
// file's name).
int writeSound(const SoundRequest& request, const MorseStream& morse);

// The same for Morse held whole (the spaced form), with the conditions on the air.
int writeSound(const SoundRequest& request, const QString& morse, const sound::AirConditions& conditions);

}  // namespace convert
