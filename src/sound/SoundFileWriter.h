#pragma once

#include "platform/text/FileAccess.h"
#include "sound/SoundFileIo.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>


namespace sound {

enum class SoundFileFormat { Wav, Flac, OggVorbis, Mp3 };

// "WAV", "FLAC", "Ogg Vorbis", "MP3".
QString soundFormatName(SoundFileFormat format);
// The file name extensions of a format, without the dot, the usual one first.
QStringList soundFormatExtensions(SoundFileFormat format);
// Whether the installed libsndfile can write the format (MP3 needs one built with LAME).
bool canWriteSoundFormat(SoundFileFormat format);
// The formats that can be written, in the order above.
QList<SoundFileFormat> writableSoundFormats();
// The format a file name's extension asks for (letter case does not matter); nothing for an
// extension of no format. "-" is standard output, in WAV.
std::optional<SoundFileFormat> soundFormatForFileName(const QString& fileName);

// Writes a mono sound file through libsndfile, in the format its name's extension asks for:
// WAV (16 bits, RF64 past 4 GB), FLAC (16 bits), Ogg Vorbis or MP3. The samples go to a
// temporary file beside the target that takes the target's name only at commit(); a failure
// or cancel() leaves neither it nor any change under the name. "-" writes WAV to standard
// output instead (a pipe gets a header made from `expectedFrames`); standard output that is a
// file is cut back to where it began when the sound fails, so that no header there claims
// samples that are missing. Every failure says the system's reason.
class SoundFileWriter {
public:
    SoundFileWriter();
    ~SoundFileWriter();  // cancels a file that has not been committed
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    // False with errorString() when the name's format is unknown or cannot be written, or the
    // file cannot be made. `expectedFrames`: how many frames will be written, when known.
    bool open(const QString& path, int sampleRate, std::optional<std::int64_t> expectedFrames = std::nullopt);

    SoundFileFormat format() const { return format_; }
    // Whether the file keeps 16-bit samples (WAV, FLAC); floats are turned into them here.
    bool takesInt16() const { return format_ == SoundFileFormat::Wav || format_ == SoundFileFormat::Flac; }

    bool write(const float* samples, qsizetype frames);
    bool write(const std::int16_t* samples, qsizetype frames);
    std::int64_t framesWritten() const { return frames_; }

    // Ends the file and puts it under its name. False with errorString() when that fails (and
    // then nothing is left, as after cancel()).
    bool commit();
    // Drops the file: nothing is left under the name, and no temporary file.
    void cancel();

    QString errorString() const { return error_; }
    // The same, in parts, when the file itself could not be made, written or put under its name
    // (not for standard output or a name of an unknown kind).
    const text::FileProblem& problem() const { return problem_; }

private:
    struct PipeOutput;
    bool fail(const QString& reason);
    bool fail(const text::FileProblem& problem);
    // "Cannot write PATH: " and the system's reason, else libsndfile's.
    bool failWriting(int libraryError = 0);
    void close();
    void dropOutput();

    QString path_;
    SoundFileFormat format_ = SoundFileFormat::Wav;
    std::unique_ptr<text::AtomicFile> target_;
    detail::DescriptorSink sink_;
    std::int64_t standardOutputStart_ = -1;  // where the sound began on standard output as a file
    SNDFILE* file_ = nullptr;
    std::unique_ptr<PipeOutput> pipe_;
    std::int64_t frames_ = 0;
    std::vector<std::int16_t> converted_;
    QString error_;
    text::FileProblem problem_;
};

}  // namespace sound
