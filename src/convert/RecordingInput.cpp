#include "convert/RecordingInput.h"

#include "sound/recording/RecordingFile.h"

#include <new>

namespace convert {

std::optional<QByteArray> morseOfRecording(const QString& path, const std::function<void(const QString&)>& say) {
    recording::RecordingFileResult read;
    try {
        read = recording::readMorseFromFile(path);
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
    return (read.recording.morse + u'\n').toUtf8();
}

}  // namespace convert
