#include "sound/SoundExport.h"

#include "sound/SoundFileWriter.h"
#include "platform/text/FileAccess.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace sound {

SoundExportResult writeSoundFile(SampleSource& source, const QString& path, std::int64_t totalFrames,
                                 const ExportProgress& progress) {
    constexpr qsizetype kBlock = qsizetype(1) << 16;
    SoundExportResult result;
    SoundFileWriter writer;
    if (!writer.open(path, source.sampleRate(), totalFrames > 0 ? std::optional<std::int64_t>(totalFrames) : std::nullopt)) {
        result.error = writer.errorString();
        result.problem = writer.problem();
        return result;
    }
    std::vector<float> block(static_cast<std::size_t>(kBlock));
    if (progress && !progress(0)) {
        writer.cancel();
        result.cancelled = true;
        return result;
    }
    while (const qsizetype got = source.read(block.data(), kBlock)) {
        if (!writer.write(block.data(), got)) {
            result.error = writer.errorString();
        result.problem = writer.problem();
            return result;
        }
        result.frames += got;
        const double done = totalFrames > 0 ? std::min(1.0, double(result.frames) / double(totalFrames)) : 0.0;
        if (progress && !progress(done)) {
            writer.cancel();
            result.cancelled = true;
            return result;
        }
        if (got < kBlock) break;
    }
    if (!writer.commit()) {
        result.error = writer.errorString();
        result.problem = writer.problem();
        return result;
    }
    if (progress) progress(1);
    result.ok = true;
    return result;
}

SoundExportResult exportMorseSound(const QString& morse, const ToneSettings& settings, const QString& path,
                                   const ExportProgress& progress, qsizetype from, qsizetype to,
                                   std::optional<MorseForm> form) {
    MorseSound sound(morse, settings, from, to, form);
    return writeSoundFile(sound, path, sound.totalSamples(), progress);
}

SoundExportJob::SoundExportJob(QString morse, const ToneSettings& settings, QString path, qsizetype from,
                               qsizetype to, std::optional<MorseForm> form, QObject* parent)
    : QObject(parent),
      morse_(std::move(morse)),
      settings_(settings),
      path_(std::move(path)),
      from_(from),
      to_(to),
      form_(form) {
    qRegisterMetaType<sound::SoundExportResult>();
}

SoundExportJob::~SoundExportJob() {
    cancel();
    if (thread_) thread_->wait();
}

void SoundExportJob::start() {
    if (thread_) return;
    thread_.reset(QThread::create([this] {
        int shown = -1;
        const ExportProgress progress = [&](double done) {
            const int permille = int(done * 1000);
            if (permille != shown) {
                shown = permille;
                emit progressChanged(permille);
            }
            return !cancelled_.load();
        };
        result_ = exportMorseSound(morse_, settings_, path_, progress, from_, to_, form_);
        emit finished(result_);
    }));
    thread_->start();
    // A thread that could not be started (memory ran short) is neither running nor finished;
    // the export ends at once as a failure, and no one waits for it.
    if (!thread_->isRunning() && !thread_->isFinished()) {
        thread_.reset();
        result_.error = text::FileProblem{text::FileFailure::CannotWrite, path_, text::systemReason(ENOMEM)}.message();
    }
}

bool SoundExportJob::isRunning() const { return thread_ && thread_->isRunning(); }

bool SoundExportJob::wait(int milliseconds) { return !thread_ || thread_->wait(QDeadlineTimer(milliseconds)); }

}  // namespace sound
