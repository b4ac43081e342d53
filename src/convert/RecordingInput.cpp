/*
 * Turns a sound file into Morse text for the converter. An unreadable file and one without Morse
 * both end in a message through say and an empty optional.
 */
#include "convert/RecordingInput.h"

#include "sound/recording/RecordingFile.h"

namespace convert {

std::optional<QByteArray> morseOfRecording(const QString& path, const std::function<void(const QString&)>& say) {
    const recording::RecordingFileResult read = recording::readMorseFromFile(path);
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
