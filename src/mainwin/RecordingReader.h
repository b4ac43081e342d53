#pragma once

#include "engine/MorseForms.h"

#include <QObject>
#include <QString>

class QAction;
class QStatusBar;
namespace ui {
class WindowHost;
}
namespace recording {
struct RecordingResult;
struct RecordingFileResult;
}

// File > Open Recording: the Morse code of a sound file read into the Morse pane, as a new
// document; the text pane follows by the pass. A long recording is read with its progress
// shown, and can be cancelled.
class RecordingReader : public QObject {
    Q_OBJECT
public:
    // What reading a recording asks of the window.
    class Window {
    public:
        virtual ~Window() = default;
        // Asks about unsaved changes: true when the user cancelled.
        virtual bool askToSave() = 0;
        virtual void showFileError(const QString& description) = 0;
        virtual morse::Layout morseLayout() const = 0;
        // `morse` in the Morse pane of a new, untitled document.
        virtual void showMorseAsNewDocument(const QString& morse) = 0;
    };

    // `dialogFolder` is the folder the file dialogs start in, shared with File > Open.
    RecordingReader(ui::WindowHost& host, Window& window, QStatusBar* statusBar, QString& dialogFolder);

    QAction* command() const { return command_; }

private:
    QString textOf(const char* key) const;
    QString textOr(const char* key, const char* fallback) const;
    void openWithDialog();
    recording::RecordingFileResult readWithProgress(const QString& path);
    void showRecordingProblem(const recording::RecordingResult& result);
    QString fileFilter() const;
    void showFileProblem(const recording::RecordingFileResult& read);
    void showUnreadableStretches(const recording::RecordingResult& result);

    ui::WindowHost& host_;
    Window& window_;
    QStatusBar* statusBar_;
    QString& dialogFolder_;
    QAction* command_ = nullptr;
};
