#include "sound/recording/RecordingFile.h"

#include "sound/SoundFileReader.h"

#include <algorithm>
#include <vector>

namespace recording {

RecordingFileResult readMorseFromFile(const QString& path, engine::morse::Layout layout,
                                      const std::function<bool(double done)>& progress, const DecoderLocks& locks,
                                      const RecordingWatch& watch) {
    RecordingFileResult result;
    sound::SoundFileReader reader;
    if (!reader.open(path)) {
        result.error = reader.errorString();
        result.problem = reader.problem();
        result.notSoundFile = reader.notSoundFile();
        return result;
    }
    result.opened = true;
    result.sampleRate = reader.sampleRate();
    RecordingDecoder decoder(reader.sampleRate(), layout, locks);
    if (watch.filterCentreHz) decoder.setFilter(*watch.filterCentreHz, watch.filterWidthHz);
    QString morse;
    std::vector<float> block(std::size_t(std::max(1024, reader.sampleRate() / 4)));
    std::int64_t read = 0;
    while (const qsizetype n = reader.read(block.data(), qsizetype(block.size()))) {
        decoder.feed(std::span(block).first(std::size_t(n)));
        morse += decoder.takeMorse();
        if (watch.block) watch.block(std::span(block).first(std::size_t(n)), decoder);
        read += n;
        if (progress && !progress(reader.frames() > 0 ? std::min(1.0, double(read) / double(reader.frames())) : 0)) {
            result.cancelled = true;
            break;
        }
    }
    result.seconds = double(read) / reader.sampleRate();
    if (reader.failed()) {
        result.error = reader.errorString();
        result.problem = reader.problem();
        result.notSoundFile = reader.notSoundFile();
        return result;
    }
    if (result.cancelled) return result;
    result.recording = decoder.finish();
    if (result.recording.decoded()) result.recording.morse.prepend(morse);
    return result;
}

}  // namespace recording
