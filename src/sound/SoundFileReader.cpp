#include "sound/SoundFileReader.h"

#include "sound/SoundFileIo.h"

#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <algorithm>

namespace sound {
namespace {

std::vector<SF_FORMAT_INFO> formatsOf(int countCommand, int infoCommand) {
    int count = 0;
    sf_command(nullptr, countCommand, &count, sizeof count);
    std::vector<SF_FORMAT_INFO> formats;
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        if (sf_command(nullptr, infoCommand, &info, sizeof info) == 0) formats.push_back(info);
    }
    return formats;
}

}  // namespace

QStringList readableSoundExtensions() {
    QList<int> subtypes;
    for (const SF_FORMAT_INFO& info : formatsOf(SFC_GET_FORMAT_SUBTYPE_COUNT, SFC_GET_FORMAT_SUBTYPE)) {
        subtypes << (info.format & SF_FORMAT_SUBMASK);
    }
    const auto ifSubtype = [&](int subtype, const char* extension) {
        return subtypes.contains(subtype) ? QStringList{QString::fromLatin1(extension)} : QStringList();
    };
    QStringList extensions;
    for (const SF_FORMAT_INFO& info : formatsOf(SFC_GET_FORMAT_MAJOR_COUNT, SFC_GET_FORMAT_MAJOR)) {
        const int major = info.format & SF_FORMAT_TYPEMASK;
        if (major == SF_FORMAT_RAW) continue;  // no header: nothing to open it by
        extensions << QString::fromLatin1(info.extension);
        switch (major) {
        case SF_FORMAT_OGG:
            extensions << QStringLiteral("ogg") << ifSubtype(SF_FORMAT_OPUS, "opus");
            break;
        case SF_FORMAT_MPEG:
            extensions << ifSubtype(SF_FORMAT_MPEG_LAYER_III, "mp3") << ifSubtype(SF_FORMAT_MPEG_LAYER_II, "mp2")
                       << ifSubtype(SF_FORMAT_MPEG_LAYER_I, "mp1");
            break;
        case SF_FORMAT_AIFF:
            extensions << QStringLiteral("aif");
            break;
        default:
            break;
        }
    }
    extensions.removeDuplicates();
    // The kinds most recordings come in, first.
    const QStringList common = {"wav", "flac", "ogg", "oga", "opus", "mp3"};
    std::stable_sort(extensions.begin(), extensions.end(), [&](const QString& a, const QString& b) {
        const auto rank = [&](const QString& e) { return common.contains(e) ? common.indexOf(e) : common.size(); };
        return rank(a) < rank(b);
    });
    return extensions;
}

SoundFileReader::SoundFileReader() = default;

SoundFileReader::~SoundFileReader() { close(); }

void SoundFileReader::close() {
    // The handle goes before the device, since it reads through it.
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
