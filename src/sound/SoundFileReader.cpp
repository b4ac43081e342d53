#include "sound/SoundFileReader.h"

#include "sound/SoundFileIo.h"

#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <algorithm>

namespace sound {

SoundFileReader::SoundFileReader() = default;

SoundFileReader::~SoundFileReader() { close(); }

void SoundFileReader::close() {
    if (file_) sf_close(file_);
    file_ = nullptr;
    device_.reset();
}

bool SoundFileReader::open(const QString& path) {
    close();
    failed_ = false;
    error_.clear();
    problem_ = {};
    notSoundFile_ = false;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        problem_ = {text::FileFailure::NotFound, path, {}};
        error_ = problem_.message();
        return false;
    }
    if (info.isDir()) {
        problem_ = {text::FileFailure::IsFolder, path, {}};
        error_ = problem_.message();
        return false;
    }
    device_ = std::make_unique<QFile>(path);
    if (!device_->open(QIODevice::ReadOnly)) {
        problem_ = {text::FileFailure::CannotOpen, path, device_->errorString()};
        error_ = problem_.message();
        device_.reset();
        return false;
    }
    SF_INFO sfInfo{};
    file_ = detail::openOnDevice(*device_, SFM_READ, sfInfo);
    if (!file_) {
        problem_ = {text::FileFailure::CannotRead, path, QString::fromLocal8Bit(sf_strerror(nullptr))};
        notSoundFile_ = true;
        error_ = QStringLiteral("%1 is not a sound file that can be read: %2").arg(path, problem_.reason);
        device_.reset();
        return false;
    }
    sampleRate_ = sfInfo.samplerate;
    channels_ = std::max(1, sfInfo.channels);
    frames_ = sfInfo.frames;
    SF_FORMAT_INFO format{};
    format.format = sfInfo.format & SF_FORMAT_TYPEMASK;
    formatName_ = sf_command(nullptr, SFC_GET_FORMAT_INFO, &format, sizeof format) == 0
                      ? QString::fromLatin1(format.name)
                      : QString();
    return true;
}

qsizetype SoundFileReader::read(float* out, qsizetype frames) {
    if (!file_ || failed_ || frames <= 0) return 0;
    sf_count_t got = 0;
    if (channels_ == 1) {
        got = sf_readf_float(file_, out, frames);
    } else {
        interleaved_.resize(std::size_t(frames) * std::size_t(channels_));
        got = sf_readf_float(file_, interleaved_.data(), frames);
        for (sf_count_t i = 0; i < got; ++i) {
            float sum = 0;
            for (int c = 0; c < channels_; ++c) sum += interleaved_[std::size_t(i) * std::size_t(channels_) + std::size_t(c)];
            out[i] = sum / float(channels_);
        }
    }
    if (got < frames && sf_error(file_) != SF_ERR_NO_ERROR) {
        failed_ = true;
        problem_ = {text::FileFailure::CannotRead, device_->fileName(), QString::fromLocal8Bit(sf_strerror(file_))};
        error_ = problem_.message();
    }
    return qsizetype(got);
}

}  // namespace sound
