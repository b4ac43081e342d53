#pragma once

#include "mainwin/DocumentDoor.h"

#include "sound/recording/RecordingDecoder.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QStatusBar;
class QWidget;
namespace ui {
class WindowHost;
}
namespace recording {
struct RecordingResult;
struct RecordingFileResult;
}  // namespace recording
namespace passband {
class SignalStrip;
}

// File > Open Recording: the Morse code of a sound file read into the Morse pane, as a new
// document; the text pane follows by the pass. A long recording is read with its progress
// shown, and can be cancelled. The signal is shown on the signal strip as it is read; a tone
// clicked on the strip reads the recording shown again, through the filter around that tone, and
// following the strongest tone again reads it as at first.
// The decoder's locks of the Sound menu hold for recordings too; a tone chosen on the strip
// stands in for a locked pitch.
class RecordingReader : public QObject {
    Q_OBJECT
public:
    // `dialogFolder` is the folder the file dialogs start in, shared with File > Open.
    // The signal strip is made in `stripParent`, where the window lays it out.
    RecordingReader(ui::WindowHost& host, DocumentDoor& documents, QStatusBar* statusBar, QString& dialogFolder,
                    QWidget* stripParent);

    QAction* command() const { return command_; }
    passband::SignalStrip* signalStrip() const { return signalStrip_; }
    void openRecording(const QString& path);
    // The strip shows something else now: a tone clicked on it reads no recording again.
    void forgetShownRecording() { lastRecording_.clear(); }
    // Where the decoder's locks are read from at each reading.
    void takeLocksFrom(std::function<recording::DecoderLocks()> locks) { locks_ = std::move(locks); }

private:
    QString textOf(const char* key) const;
    QString textOr(const char* key, const char* fallback) const;
    void openWithDialog();
    void readShownAgain();
    recording::RecordingFileResult readWithProgress(const QString& path);
    void showRecordingProblem(const recording::RecordingResult& result);
    QString fileFilter() const;
    void showFileProblem(const recording::RecordingFileResult& read);
    void showUnreadableStretches(const recording::RecordingResult& result);

    ui::WindowHost& host_;
    DocumentDoor& documents_;
    QStatusBar* statusBar_;
    QString& dialogFolder_;
    passband::SignalStrip* signalStrip_;
    QString lastRecording_;  // the recording shown on the strip
    std::function<recording::DecoderLocks()> locks_;
    QAction* command_ = nullptr;
};
