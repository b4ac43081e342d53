#pragma once

#include "platform/text/FileAccess.h"
#include "sound/MorseTiming.h"
#include "sound/ToneGenerator.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace sound {

struct SoundExportResult {
    bool ok = false;
    bool cancelled = false;
    QString error;            // why it failed, when !ok and !cancelled
    text::FileProblem problem;  // the same, in parts, when the file could not be made or written
    std::int64_t frames = 0;  // samples written
};

// Told how far the writing has come, 0..1, now and then; returning false cancels it.
using ExportProgress = std::function<bool(double done)>;

// Writes what `source` gives, to its end, to the sound file `path` (format from the extension,
// "-" WAV to standard output; see SoundFileWriter). `totalFrames` is the length of the source
// when known (for the progress and for WAV to a pipe), else 0. A cancel or a failure leaves
// nothing under the name.
SoundExportResult writeSoundFile(SampleSource& source, const QString& path, std::int64_t totalFrames = 0,
                                 const ExportProgress& progress = {});

// The sound of the characters `from` .. `to` (-1: the end) of a Morse text, written to `path`,
// read in `form` (nothing: the form the text is written in).
SoundExportResult exportMorseSound(const QString& morse, const ToneSettings& settings, const QString& path,
                                   const ExportProgress& progress = {}, qsizetype from = 0, qsizetype to = -1,
                                   std::optional<MorseForm> form = std::nullopt);

// exportMorseSound on a thread of its own, for a window that shows the progress and offers
// Cancel. The signals come to the thread the job lives in.
class SoundExportJob : public QObject {
    Q_OBJECT
public:
    SoundExportJob(QString morse, const ToneSettings& settings, QString path, qsizetype from = 0, qsizetype to = -1,
                   std::optional<MorseForm> form = std::nullopt, QObject* parent = nullptr);
    ~SoundExportJob() override;  // cancels a running export and waits for it

    void start();
    // May be called from any thread; the export stops at its next block and leaves nothing.
    void cancel() { cancelled_.store(true); }
    bool isRunning() const;
    // Waits for the export to end; false when it has not ended within `milliseconds`.
    bool wait(int milliseconds);
    SoundExportResult result() const { return result_; }

signals:
    void progressChanged(int permille);
    void finished(const sound::SoundExportResult& result);

private:
    QString morse_;
    ToneSettings settings_;
    QString path_;
    qsizetype from_, to_;
    std::optional<MorseForm> form_;
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<QThread> thread_;
    SoundExportResult result_;
};

}  // namespace sound

Q_DECLARE_METATYPE(sound::SoundExportResult)
