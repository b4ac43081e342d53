#pragma once

#include "keyer/KeyTime.h"
#include "sound/AudioOutput.h"
#include "sound/MorseNotation.h"
#include "sound/MorsePlayer.h"

#include <QObject>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <optional>

class PlayedPanes;
class QAction;
class QMenu;
namespace ui {
class TextPane;
}
class QStatusBar;
class QToolButton;
class QWidget;
namespace ui {
class WindowHost;
}
namespace sound {
class MorsePlayer;
class Sidetone;
struct SoundExportResult;
}

// Sound: Play, Pause and Stop of the Morse (the whole Morse pane or the selection), the
// character sounding shown in the pane and the status bar, the manual key's sidetone, the sound
// options and File > Export Sound.
class Playback : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QAction* exportSound = nullptr;
        QAction* play = nullptr;
        QAction* pause = nullptr;
        QAction* stop = nullptr;
        QAction* options = nullptr;
        QMenu* menu = nullptr;  // Sound
        QToolButton* playButton = nullptr;
        QToolButton* pauseButton = nullptr;
        QToolButton* stopButton = nullptr;
    };

    // The buttons are made in `strip`; what sounds is told in `statusBar`.
    Playback(ui::WindowHost& host, PlayedPanes& panes, QWidget* strip, QStatusBar* statusBar,
             sound::AudioOutputFactory audioOutputs);
    ~Playback() override;

    const Controls& controls() const { return controls_; }
    // Whether Morse is playing (or paused): its mark is then shown in the panes.
    bool isPlaying() const { return played_.has_value(); }

    // The manual key switched on or off: the sidetone's output is open while it is on.
    void keySwitched(bool on);
    // The manual key went down (true) or up: the sidetone follows it.
    void keyTone(bool down);
    // The marks of what plays, one move of the key after another from its start (nothing
    // when nothing plays), to key a transmitter in step with the sound.
    std::function<std::optional<keyer::KeyTransition>()> playedMarks() const;

signals:
    void playingStateChanged(sound::MorsePlayer::State state);

private:
    struct PlayedMorse;
    void createControls(QWidget* strip);
    void connectControls();
    QString textOf(const char* key) const;
    QString textOr(const char* key, const char* fallback) const;

    void playMorse();
    void pauseClicked(bool pause);
    std::optional<PlayedMorse> morseToPlay();
    sound::MorseForm formOfMorse(const QString& morse, qsizetype from, qsizetype to) const;
    void playerStateChanged();
    void showSounding(qsizetype position);
    void highlightInPane(sound::TextSpan span);
    void paneEditedWhilePlaying(ui::TextPane* pane, int position);
    void checkPlayedText();
    void endPlaying(bool restoreSelection);
    void playerFailed(sound::AudioError error, const QString& detail);
    void updateSidetone();
    void sidetoneFailed(sound::AudioError error, const QString& detail);
    void showSidetoneProblem();
    void openSoundOptions();
    void exportSound();
    sound::SoundExportResult runExportJob(const QString& morse, const QString& path);
    QString soundFileFilter();
    QString soundProblem(sound::AudioError error, const QString& detail, const char* noDeviceKey,
                         const char* failedKey) const;

    // What is playing: the pane it comes from and the part of it (the selection, or all of the
    // Morse pane), and the Morse sounded: the Morse pane's own text, or the Morse of the text
    // pane's selection.
    struct PlayedMorse {
        ui::TextPane* pane = nullptr;
        qsizetype paneFrom = 0, paneTo = 0;
        QString morse;
        qsizetype from = 0, to = 0;  // in `morse`
        bool paneHoldsMorse = false;  // `morse` is the pane's text: its positions are the pane's
        sound::MorseForm form = sound::MorseForm::Spaced;
        QTextCursor selection;  // the pane's selection, given back when the playing ends
        QString paneText;       // the pane's text up to paneTo, as it was (with plain spaces)
        bool checkPending = false;
        QString status;         // what the status bar says of the character sounding
    };

    ui::WindowHost& host_;
    PlayedPanes& panes_;
    QStatusBar* statusBar_;
    Controls controls_;
    std::unique_ptr<sound::MorsePlayer> player_;
    std::unique_ptr<sound::Sidetone> sidetone_;
    std::optional<PlayedMorse> played_;
    bool keyOn_ = false;
    QString sidetoneProblem_;            // told once a session, and shown in the sound options
    bool sidetoneProblemShown_ = false;
    bool sidetoneProblemInBar_ = false;  // until the key is switched off
    QString lastSoundFile_;
};
