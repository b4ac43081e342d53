#pragma once

#include "engine/MorseForms.h"
#include "platform/text/FileAccess.h"
#include "sound/recording/RecordingDecoder.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace recording {

// What reading the Morse of a sound file gave.
struct RecordingFileResult {
    bool opened = false;      // the file could be read as sound
    bool cancelled = false;   // the progress callback asked to stop
    QString error;            // why the file could not be read (the sound file reader's text)
    text::FileProblem problem;  // the same, in parts (see SoundFileReader::problem)
    bool notSoundFile = false;
    int sampleRate = 0;
    double seconds = 0;       // of sound read
    RecordingResult recording;
};

// What a reading shows as it goes, and the filter it reads through.
struct RecordingWatch {
    // Called after each block with its samples and the decoder that has read them.
    std::function<void(std::span<const float> samples, const RecordingDecoder& decoder)> block;
    // A tone pointed at, roughly, and the filter's width around it (see RecordingDecoder::setFilter).
    std::optional<double> filterCentreHz;
    double filterWidthHz = 0;
};

// Reads the Morse of a sound file (WAV, FLAC, Ogg Vorbis, … as the sound file reader reads them;
// several channels are mixed down), block by block, in a quarter of a second at a time. `progress`, when given, is called after each block
// with the part of the file read so far (0 .. 1, by the length its header gives) and stops the
// reading when it returns false.
RecordingFileResult readMorseFromFile(const QString& path, engine::morse::Layout layout = engine::morse::Layout::Spaced,
                                      const std::function<bool(double done)>& progress = {},
                                      const DecoderLocks& locks = {}, const RecordingWatch& watch = {});

}  // namespace recording
