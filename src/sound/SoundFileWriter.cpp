#include "sound/SoundFileWriter.h"

#include "sound/SoundFileIo.h"

#include <QFileInfo>
#include <QtEndian>

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sound {
namespace {

// The most sample bytes a WAV file holds with room for its header.
constexpr std::int64_t kWavDataLimit = 0xFFFFFFFFll - 1024;

// In the order of the enum, because canWriteSoundFormat uses the enum value as an index into
// results made in this order.
constexpr SoundFileFormat kAllFormats[] = {SoundFileFormat::Wav, SoundFileFormat::Flac, SoundFileFormat::OggVorbis,
                                           SoundFileFormat::Mp3};

// What libsndfile is asked to write.
int sndfileFormatOf(SoundFileFormat format) {
    switch (format) {
    case SoundFileFormat::Wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFileFormat::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case SoundFileFormat::OggVorbis: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case SoundFileFormat::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

// Goes through the library's own list of containers by index and compares each with `major`, which
// must hold the type bits alone, without a subformat.
bool libraryHasMajorFormat(int major) {
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) == 0 && info.format == major) return true;
    }
    return false;
}

QString libraryError(SNDFILE* file) { return QString::fromLocal8Bit(sf_strerror(file)); }

QString standardOutputError(int errorNumber) {
    return QStringLiteral("cannot write standard output: %1").arg(text::systemReason(errorNumber ? errorNumber : EIO));
}

bool isStandardOutput(const QString& path) { return path == QStringLiteral("-"); }

// Whether standard output is a file that libsndfile can go back in to finish the header.
bool standardOutputIsSeekableFile() {
#ifdef Q_OS_UNIX
    struct stat status {};
    // Not one opened for appending, where every write, the header's too, lands at the end.
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    return fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode) && lseek(STDOUT_FILENO, 0, SEEK_CUR) == 0 &&
           flags >= 0 && !(flags & O_APPEND);
#else
    return false;
#endif
}

}  // namespace

QString soundFormatName(SoundFileFormat format) {
    switch (format) {
    case SoundFileFormat::Wav: return QStringLiteral("WAV");
    case SoundFileFormat::Flac: return QStringLiteral("FLAC");
    case SoundFileFormat::OggVorbis: return QStringLiteral("Ogg Vorbis");
    case SoundFileFormat::Mp3: return QStringLiteral("MP3");
    }
    return {};
}

QStringList soundFormatExtensions(SoundFileFormat format) {
    switch (format) {
    case SoundFileFormat::Wav: return {QStringLiteral("wav")};
    case SoundFileFormat::Flac: return {QStringLiteral("flac")};
    case SoundFileFormat::OggVorbis: return {QStringLiteral("ogg"), QStringLiteral("oga")};
    case SoundFileFormat::Mp3: return {QStringLiteral("mp3")};
    }
    return {};
}

bool canWriteSoundFormat(SoundFileFormat format) {
    // Worked out on the first call and kept, as the library does not change while the program
    // runs.
    static const std::array<bool, std::size(kAllFormats)> writable = [] {
        std::array<bool, std::size(kAllFormats)> result{};
        for (std::size_t i = 0; i < result.size(); ++i) {
            const int wanted = sndfileFormatOf(kAllFormats[i]);
            SF_INFO info{};
            info.samplerate = 44100;
            info.channels = 1;
            info.format = wanted;
            // The list tells whether the library has the container, sf_format_check whether it
            // takes this subformat with one channel at this rate.
            result[i] = libraryHasMajorFormat(wanted & SF_FORMAT_TYPEMASK) && sf_format_check(&info);
        }
        return result;
    }();
    return writable[std::size_t(format)];
}

QList<SoundFileFormat> writableSoundFormats() {
    QList<SoundFileFormat> formats;
    for (const SoundFileFormat format : kAllFormats) {
        if (canWriteSoundFormat(format)) formats.append(format);
    }
    return formats;
}

std::optional<SoundFileFormat> soundFormatForFileName(const QString& fileName) {
    if (isStandardOutput(fileName)) return SoundFileFormat::Wav;
    // Only the part after the last dot counts: "take.one.OGG" gives "ogg". A name without a dot
    // gives an empty extension, which matches no format.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    for (const SoundFileFormat format : kAllFormats) {
        if (soundFormatExtensions(format).contains(extension)) return format;
    }
    return std::nullopt;
}

// WAV to a pipe, which libsndfile does not write: a header made beforehand, then the samples.
struct SoundFileWriter::PipeOutput {
    std::optional<std::int64_t> expectedFrames;
    std::vector<std::int16_t> buffer;
    int error = 0;  // errno of the write that failed

    bool put(const void* data, std::size_t bytes) {
        const char* at = static_cast<const char*>(data);
        while (bytes > 0 && error == 0) {
            const ssize_t n = ::write(STDOUT_FILENO, at, bytes);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n == 0 ? ENOSPC : errno;
                break;
            }
            at += n;
            bytes -= std::size_t(n);
        }
        return error == 0;
    }

    template <typename T>
    void append(QByteArray& header, T value) {
        const T little = qToLittleEndian(value);
        header.append(reinterpret_cast<const char*>(&little), sizeof little);
    }

    // A plain WAV header, RF64 when the samples pass 4 GB, and sizes of "unknown" (all ones)
    // when their number is not known.
    bool writeHeader(int sampleRate) {
        const std::uint64_t dataBytes = expectedFrames ? std::uint64_t(*expectedFrames) * 2 : 0xFFFFFFFFu;
        // The 36 bytes are what follows the RIFF size field before the samples: 4 for "WAVE", 24
        // for the format chunk and 8 for the head of the data chunk. So 48000 frames make 96000
        // data bytes and a RIFF size of 96036. The change to RF64 comes at 2147483630 frames,
        // where the sum no longer fits 32 bits.
        const bool large = dataBytes + 36 > 0xFFFFFFFFu && expectedFrames;
        QByteArray header;
        header.append(large ? "RF64" : "RIFF");
        append<std::uint32_t>(header, large || !expectedFrames ? 0xFFFFFFFFu : std::uint32_t(dataBytes + 36));
        header.append("WAVE");
        if (large) {
            header.append("ds64");
            // The chunk takes 36 bytes with its own 8-byte head, which is why the size below adds
            // 72 and not 36.
            append<std::uint32_t>(header, 28);
            append<std::uint64_t>(header, dataBytes + 72);  // the file's size less 8
            append<std::uint64_t>(header, dataBytes);
            append<std::uint64_t>(header, std::uint64_t(*expectedFrames));
            append<std::uint32_t>(header, 0);
        }
        header.append("fmt ");
        append<std::uint32_t>(header, 16);
        append<std::uint16_t>(header, 1);  // PCM
        append<std::uint16_t>(header, 1);  // mono
        append<std::uint32_t>(header, std::uint32_t(sampleRate));
        // Bytes per second, then bytes per frame and bits per sample: 44100 Hz gives 88200, 2 and
        // 16.
        append<std::uint32_t>(header, std::uint32_t(sampleRate) * 2);
        append<std::uint16_t>(header, 2);
        append<std::uint16_t>(header, 16);
        header.append("data");
        // In RF64 the 32-bit field is all ones and the true size stands in the ds64 chunk.
        append<std::uint32_t>(header, large ? 0xFFFFFFFFu : std::uint32_t(std::min<std::uint64_t>(dataBytes, 0xFFFFFFFFu)));
        return put(header.constData(), std::size_t(header.size()));
    }

    bool write(const std::int16_t* samples, qsizetype frames) {
        // WAV samples are little-endian, so on such a machine they go out as they are; elsewhere a
        // swapped copy is made in `buffer`.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) return put(samples, std::size_t(frames) * 2);
        buffer.resize(std::size_t(frames));
        for (qsizetype i = 0; i < frames; ++i) buffer[std::size_t(i)] = qToLittleEndian(samples[i]);
        return put(buffer.data(), buffer.size() * 2);
    }
};

SoundFileWriter::SoundFileWriter() = default;

SoundFileWriter::~SoundFileWriter() { cancel(); }

bool SoundFileWriter::fail(const QString& reason) {
    if (error_.isEmpty()) error_ = reason;
    close();
    dropOutput();
    return false;
}

bool SoundFileWriter::fail(const text::FileProblem& problem) {
    if (error_.isEmpty()) problem_ = problem;
    return fail(problem.message());
}

bool SoundFileWriter::failWriting(int libraryErrorNumber) {
    if (sink_.error != 0) {
        if (isStandardOutput(path_)) return fail(standardOutputError(sink_.error));
        return fail(text::FileProblem{text::FileFailure::CannotWrite, path_, text::systemReason(sink_.error)});
    }
    const QString reason = libraryErrorNumber ? QString::fromLocal8Bit(sf_error_number(libraryErrorNumber)) : libraryError(file_);
    if (isStandardOutput(path_)) return fail(QStringLiteral("Cannot write standard output: %1").arg(reason));
    return fail(text::FileProblem{text::FileFailure::CannotWrite, path_, reason});
}

// Drops the result of sf_close, which suits a file being thrown away; commit() closes the handle
// itself to see that result.
void SoundFileWriter::close() {
    if (file_) sf_close(file_);
    file_ = nullptr;
}

// Nothing stays of a sound that is not whole: the temporary file goes, and standard output as a
// file is cut back to where the sound began.
void SoundFileWriter::dropOutput() {
    if (target_) target_->cancel();
    target_.reset();
    text::cutStandardOutputBackTo(standardOutputStart_);
    standardOutputStart_ = -1;
    sink_ = {};
    pipe_.reset();
}

bool SoundFileWriter::open(const QString& path, int sampleRate, std::optional<std::int64_t> expectedFrames) {
    cancel();
    error_.clear();
    problem_ = {};
    frames_ = 0;
    path_ = path;
    const std::optional<SoundFileFormat> format = soundFormatForFileName(path);
    if (!format) {
        const QString extension = QFileInfo(path).suffix();
        return fail(QStringLiteral("%1: unknown kind of sound file \"%2\" (the name must end in .wav, .flac, .ogg or .mp3)")
                        .arg(path, extension.isEmpty() ? QString() : QStringLiteral(".") + extension));
    }
    format_ = *format;
    if (!canWriteSoundFormat(format_)) {
        return fail(QStringLiteral("%1: the installed libsndfile cannot write %2").arg(path, soundFormatName(format_)));
    }

    if (isStandardOutput(path)) {
        // What the program wrote there through the C library goes first.
        if (std::fflush(stdout) != 0) return fail(standardOutputError(errno));
        standardOutputStart_ = text::standardOutputFileStart();
        if (!standardOutputIsSeekableFile()) {
            pipe_ = std::make_unique<PipeOutput>();
            pipe_->expectedFrames = expectedFrames;
            if (!pipe_->writeHeader(sampleRate)) return fail(standardOutputError(pipe_->error));
            return true;
        }
        sink_.fd = STDOUT_FILENO;
    } else {
        target_ = std::make_unique<text::AtomicFile>();
        if (const text::FileProblem problem = target_->open(path)) return fail(problem);
        sink_.fd = target_->handle();
    }

    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = sndfileFormatOf(format_);
    // WAV holds up to 4 GB; a longer sound, or one of unknown length, goes as RF64, which
    // libsndfile turns into WAV at the end when it stays below that.
    const bool mayPassWavLimit = !expectedFrames || *expectedFrames * 2 > kWavDataLimit;
    if (format_ == SoundFileFormat::Wav && mayPassWavLimit) info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    file_ = detail::openForWriting(sink_, info);
    if (!file_) return failWriting(sf_error(nullptr));
    if (format_ == SoundFileFormat::Wav && mayPassWavLimit) {
        sf_command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    }
    int clip = SF_TRUE;
    sf_command(file_, SFC_SET_CLIPPING, nullptr, clip);
    return true;
}

bool SoundFileWriter::write(const float* samples, qsizetype frames) {
    if (takesInt16()) {
        // Made 16 bits here, the same way for a file and a pipe.
        converted_.resize(std::size_t(frames));
        for (qsizetype i = 0; i < frames; ++i) {
            converted_[std::size_t(i)] = std::int16_t(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        }
        return write(converted_.data(), frames);
    }
    if (!file_) return false;
    // The encoders get a few thousand samples at a time: libvorbis moves all the samples it
    // holds after every block it encodes, so one big write would cost copying without end.
    constexpr qsizetype kEncoderBlock = 4096;
    for (qsizetype done = 0; done < frames;) {
        const qsizetype n = std::min(kEncoderBlock, frames - done);
        if (sf_writef_float(file_, samples + done, n) != n || sink_.error != 0) return failWriting();
        done += n;
        frames_ += n;
    }
    return true;
}

bool SoundFileWriter::write(const std::int16_t* samples, qsizetype frames) {
    if (pipe_) {
        if (!pipe_->write(samples, frames)) return fail(standardOutputError(pipe_->error));
        frames_ += frames;
        return true;
    }
    if (!file_) return false;
    if (sf_writef_short(file_, samples, frames) != frames || sink_.error != 0) return failWriting();
    frames_ += frames;
    return true;
}

bool SoundFileWriter::commit() {
    if (pipe_) {
        if (pipe_->expectedFrames && *pipe_->expectedFrames != frames_) {
            return fail(QStringLiteral("standard output: %1 samples were written, the header said %2")
                            .arg(frames_)
                            .arg(*pipe_->expectedFrames));
        }
        pipe_.reset();
        standardOutputStart_ = -1;
        return true;
    }
    if (!file_) return false;
    // Closing writes what the encoder still holds and the header's final sizes.
    const int closed = sf_close(file_);
    file_ = nullptr;
    if (closed != 0 || sink_.error != 0) return failWriting(closed);
    if (target_) {
        if (const text::FileProblem problem = target_->commit()) return fail(problem);
        target_.reset();
    } else if (standardOutputStart_ >= 0 && ::fsync(STDOUT_FILENO) != 0 && errno != EINVAL && errno != EROFS) {
        // A disk that takes the samples only when they are flushed to it fails here.
        sink_.error = errno;
        return failWriting();
    }
    standardOutputStart_ = -1;
    sink_ = {};
    return true;
}

void SoundFileWriter::cancel() {
    close();
    dropOutput();
}

}  // namespace sound
