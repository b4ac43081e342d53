#include "mainwin/RecordingReader.h"

#include "platform/ui/FileMessages.h"
#include "platform/ui/Services.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/pane/TextPane.h"

#include "platform/text/FileAccess.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/PaneText.h"
#include "sound/SoundFileReader.h"
#include "sound/recording/RecordingFile.h"
#include "sound/passband/view/SignalStrip.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QStatusBar>

#include <cerrno>
#include <cmath>
#include <new>

RecordingReader::RecordingReader(ui::WindowHost& host, DocumentDoor& documents, QStatusBar* statusBar, QString& dialogFolder,
                                 QWidget* stripParent)
    : QObject(host.window()), host_(host), documents_(documents), statusBar_(statusBar), dialogFolder_(dialogFolder),
      signalStrip_(new passband::SignalStrip(stripParent)) {
    setObjectName(QStringLiteral("recordingReader"));
    command_ = new QAction(QStringLiteral("Открыть &запись..."), host.window());
    command_->setObjectName(QStringLiteral("mnuFileOpenRecording"));
    connect(command_, &QAction::triggered, this, &RecordingReader::openWithDialog);
    connect(signalStrip_, &passband::SignalStrip::toneLocked, this, &RecordingReader::readShownAgain);
    connect(signalStrip_, &passband::SignalStrip::followingChanged, this, [this](bool following) {
        if (following) readShownAgain();
    });
}

// What is chosen on the strip (a tone, or the strongest tone again) reads the recording in view
// once more.
void RecordingReader::readShownAgain() {
    if (!lastRecording_.isEmpty() && !documents_.askToSave()) openRecording(lastRecording_);
}

QString RecordingReader::textOf(const char* key) const {
    return host_.uiText(QString::fromLatin1(key), QStringLiteral("frmMain")).value_or(QString());
}

QString RecordingReader::textOr(const char* key, const char* fallback) const {
    const QString text = textOf(key);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// The progress dialog is gone when this returns, so that its own timer cannot show it over a
// message about the recording.
recording::RecordingFileResult RecordingReader::readWithProgress(const QString& path) {
    QProgressDialog progress(host_.window());
    progress.setObjectName(QStringLiteral("dlgReadRecording"));
    progress.setWindowTitle(textOf("RecordingTitle"));
    progress.setLabelText(textOf("ReadingRecording"));
    progress.setRange(0, 1000);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    ui::addHelpKey(&progress, host_, QStringLiteral("sound.html#recording"));
    // The signal in view as it is read, through the filter around a tone locked on it.
    recording::RecordingWatch watch;
    watch.filterCentreHz = signalStrip_->lockedTone();
    watch.filterWidthHz = signalStrip_->filterWidth();
    recording::DecoderLocks locks = locks_ ? locks_() : recording::DecoderLocks{};
    if (watch.filterCentreHz) locks.toneHz.reset();
    bool started = false, squelchOpen = false;
    watch.block = [&](std::span<const float> samples, const recording::RecordingDecoder& decoder) {
        if (!started) {
            // The recording in view is the one a tone clicked on it reads again.
            signalStrip_->start(decoder.sampleRate());
            lastRecording_ = path;
        }
        started = true;
        squelchOpen = decoder.squelchOpen();
        signalStrip_->feed(samples);
        signalStrip_->showReading({decoder.toneHz(), decoder.speedWpm(), squelchOpen,
                                   recording::RecordingDecoder::squelchDecibels()});
    };
    try {
        recording::RecordingFileResult read = recording::readMorseFromFile(path, documents_.morseLayout(), [&progress](double done) {
            progress.setValue(int(std::lround(done * 1000)));
            // Until the dialog shows (and blocks the window), the window takes no input.
            QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                                 : QEventLoop::ExcludeUserInputEvents);
            return !progress.wasCanceled();
        }, locks, watch);
        // The speed is known at the end of a short recording.
        if (read.recording.decoded()) {
            signalStrip_->showReading({read.recording.toneHz, read.recording.lastWpm, squelchOpen,
                                       recording::RecordingDecoder::squelchDecibels()});
        }
        return read;
    } catch (const std::bad_alloc&) {
        recording::RecordingFileResult failed;
        failed.error = text::FileProblem{text::FileFailure::CannotRead, path, text::systemReason(ENOMEM)}.message();
        return failed;
    }
}

// As File > Open: unsaved changes are asked about first, and Cancel anywhere, a file that is
// not sound and a recording without Morse leave the panes and the document as they were. A
// long recording is read with its progress shown, and can be cancelled.
void RecordingReader::openWithDialog() {
    if (documents_.askToSave()) return;
    const std::optional<QString> chosen =
        host_.services().fileDialogs->openFile(host_.window(), {textOf("RecordingTitle"), fileFilter(), dialogFolder_});
    if (!chosen) return;
    openRecording(*chosen);
}

void RecordingReader::openRecording(const QString& path) {
    const recording::RecordingFileResult read = readWithProgress(path);
    if (read.cancelled) return;
    if (!read.error.isEmpty()) {
        showFileProblem(read);
        return;
    }
    if (!read.recording.decoded()) {
        showRecordingProblem(read.recording);
        return;
    }
    try {
        pane::ensureRoomToLayOut(read.recording.morse);
    } catch (const std::bad_alloc&) {
        documents_.showFileError(
            ui::fileProblemText(host_, text::FileProblem{text::FileFailure::CannotRead, path, text::systemReason(ENOMEM)}));
        return;
    }
    dialogFolder_ = path;
    documents_.showMorseAsNewDocument(read.recording.morse);
    showUnreadableStretches(read.recording);
}

// Where the tone did not stand clear of the noise, in the status bar: the rest was read.
void RecordingReader::showUnreadableStretches(const recording::RecordingResult& result) {
    if (result.unreadable.empty()) return;
    QStringList stretches;
    for (const recording::RecordingResult::Stretch& stretch : result.unreadable) {
        stretches << QStringLiteral("%1–%2").arg(std::lround(stretch.from)).arg(std::lround(stretch.to));
    }
    statusBar_->showMessage(textOf("RecordingUnreadableStretches").replace(u'$', stretches.join(QStringLiteral(", "))));
}

// Every kind of sound file the reader opens, then all files.
QString RecordingReader::fileFilter() const {
    QStringList patterns;
    for (const QString& extension : sound::readableSoundExtensions()) patterns << QStringLiteral("*.") + extension;
    return QStringList{textOr("RecordingFiles", "Sound recordings"), patterns.join(u';'),
                       textOr("AllFiles", "All files"), QStringLiteral("*.*")}
        .join(u'|');
}

// The reader's problem in the interface language; its own English words when the language file
// lacks the text.
void RecordingReader::showFileProblem(const recording::RecordingFileResult& read) {
    if (!read.notSoundFile) {
        documents_.showFileError(read.problem ? ui::fileProblemText(host_, read.problem) : read.error);
        return;
    }
    QString text = textOf("RecordingNotSound");
    if (text.isEmpty()) {
        text = read.error;
    } else {
        text.replace(u'$', read.problem.path);
        if (!read.problem.reason.isEmpty()) text += QStringLiteral(": ") + read.problem.reason;
    }
    documents_.showFileError(text);
}

void RecordingReader::showRecordingProblem(const recording::RecordingResult& result) {
    QString text;
    switch (result.outcome) {
    case recording::RecordingResult::Outcome::Decoded:
        return;
    case recording::RecordingResult::Outcome::TooShort:
        text = textOf("RecordingTooShort");
        break;
    case recording::RecordingResult::Outcome::Silent:
        text = textOf("RecordingSilent");
        break;
    case recording::RecordingResult::Outcome::NoTone:
        text = textOf("RecordingNoTone");
        break;
    case recording::RecordingResult::Outcome::NotKeyed:
        text = textOf("RecordingNotKeyed").replace(u'$', QString::number(std::lround(result.toneHz)));
        break;
    case recording::RecordingResult::Outcome::Unreadable:
        text = textOf("RecordingUnreadable").replace(u'$', QString::number(std::lround(result.toneHz)));
        break;
    }
    if (text.isEmpty()) text = result.reason();
    host_.services().messages->inform(host_.window(), text, ui::MsgIcon::Warning);
}
