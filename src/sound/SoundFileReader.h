#pragma once

#include "platform/text/FileAccess.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QFile;
struct sf_private_tag;

namespace sound {

// Reads a recording (WAV, FLAC, Ogg Vorbis, MP3, or whatever else the installed libsndfile
// reads) as mono samples in [-1, 1], block by block; the channels of a stereo or multichannel
// file are mixed down to their mean. Use:
//
//     sound::SoundFileReader reader;
//     if (!reader.open(path)) report(reader.errorString());
//     std::vector<float> block(4096);
//     while (const qsizetype n = reader.read(block.data(), block.size())) { ... n samples at reader.sampleRate() ... }
//     if (reader.failed()) report(reader.errorString());
// The endings of the names of the kinds of sound file the installed libsndfile reads, without
// the dot, each once: the one libsndfile gives each kind, and the other common ones of that kind
// ("ogg" and "opus" of Ogg, "mp3" of MPEG audio, ...). The common kinds come first.
QStringList readableSoundExtensions();

class SoundFileReader {
public:
    SoundFileReader();
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    // False with errorString() when the file is missing, a folder, unreadable or no sound file.
    bool open(const QString& path);
    void close();

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }       // of the file
    std::int64_t frames() const { return frames_; }  // as the file's header says
    QString formatName() const { return formatName_; }

    // Reads up to `frames` mono samples into `out` and returns how many; 0 at the end of the
    // file, and from a failure on (then failed() is true).
    qsizetype read(float* out, qsizetype frames);
    bool failed() const { return failed_; }

    QString errorString() const { return error_; }
    // The same failure in parts, for a caller that tells it in its own words: the file's
    // problem (missing, a folder, not opened, a read that failed), or a file that opened but
    // holds no sound that can be read (then `problem()` has the path and the library's reason).
    const text::FileProblem& problem() const { return problem_; }
    bool notSoundFile() const { return notSoundFile_; }

private:
    std::unique_ptr<QFile> device_;
    sf_private_tag* file_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
    QString formatName_;
    std::vector<float> interleaved_;
    bool failed_ = false;
    QString error_;
    text::FileProblem problem_;
    bool notSoundFile_ = false;
};

}  // namespace sound
