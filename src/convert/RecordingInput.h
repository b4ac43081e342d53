#pragma once

#include "sound/recording/RecordingDecoder.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// tappograph-convert --from-audio FILE: the Morse read from a recording stands in for the input.
namespace convert {

// The Morse of the recording as UTF-8, ending with a line break, for the pass to read back;
// nothing when the file cannot be read as sound or holds no Morse (`say` has been told why).
// Stretches where no Morse could be read are told too, and the rest is kept.
std::optional<QByteArray> morseOfRecording(const QString& path, const recording::DecoderLocks& locks,
                                           const std::function<void(const QString&)>& say);

}  // namespace convert
