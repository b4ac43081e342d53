#include "convert/RecordingInput.h"

#include "sound/recording/RecordingFile.h"

#include <new>

namespace convert {

std::optional<QByteArray> morseOfRecording(const QString& path, const recording::DecoderLocks& locks,
                                           const std::function<void(const QString&)>& say) {
    recording::RecordingFileResult read;
    try {
        read = recording::readMorseFromFile(path, engine::morse::Layout::Spaced, {}, locks);
    } catch (const std::bad_alloc&) {
        say(QStringLiteral("%1: Out of string space").arg(path));  // its sound does not fit in memory
        return std::nullopt;
    }
    if (!read.error.isEmpty()) {
        say(read.error);
        return std::nullopt;
    }
    if (!read.recording.decoded()) {
        say(QStringLiteral("%1: %2").arg(path, read.recording.reason()));
        return std::nullopt;
    }
    for (const recording::RecordingResult::Stretch& stretch : read.recording.unreadable) {
        say(QStringLiteral("%1: from %2 s to %3 s the tone does not stand clear of the noise: no readable Morse there")
                .arg(path, QString::number(stretch.from, 'f', 1), QString::number(stretch.to, 'f', 1)));
    }
    return (read.recording.morse + u'\n').toUtf8();
}

}  // namespace convert
