#pragma once

#include "sound/listen/AllSignals.h"
#include "sound/listen/AudioInput.h"
#include "sound/recording/RecordingDecoder.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QList>

class QAction;
class QMainWindow;
class SignalLines;
class SpotList;
class QPalette;
namespace ui {
class TextPane;
}
class QToolButton;
class QWidget;
namespace listen {
class LiveReading;
struct SignalNews;
}
namespace ui {
class WindowHost;
}

// What Sound > Listen needs of the document: the unsaved-changes question, and a new untitled
// document whose Morse pane it writes into.
struct ListeningDocument {
    // True when the user cancelled (nothing is to happen then).
    std::function<bool()> askToSave;
    // Empties the panes as File > New does and gives the Morse pane, which has the focus.
    std::function<ui::TextPane*()> startNewMorseDocument;
    // The text pane, whose words are told to screen readers as they are read, unless the user
    // has muted that (`announcing`).
    std::function<ui::TextPane*()> textPane;
    std::function<bool()> announcing;
    // Makes the Morse pane the one the window's pass reads, before what is heard is written into
    // it: the text pane follows it then, also after the user has typed into the text pane.
    std::function<void(ui::TextPane*)> readFrom;
};

// Sound > Listen and its strip button: the input chosen in Sound Options is read live, and the
// Morse heard is written at the end of the Morse pane of a new document as it is read (the text
// pane follows by the window's pass). Listen again, or its button, stops; an input that cannot
// start or that goes away is told, and what was read stays in the pane.
// The decoder in the user's hands: Lock Speed... and Lock Pitch... set its locks (checked while
// one is set), from the next samples on when it listens, else for the next listening; Reset
// Decoder makes it forget what it learnt of the tone and the speed.
// A Morse pane emptied by another hand (File > New, Open, or all of it deleted) ends the listening:
// it does not write on into another document.
class ListeningCommand : public QObject {
    Q_OBJECT
public:
    ListeningCommand(ui::WindowHost& host, ListeningDocument document, listen::AudioInputFactory inputs,
                     QObject* parent = nullptr);
    ~ListeningCommand() override;

    // Sound > Listen (checked while listening), F8.
    QAction* action() const { return action_; }
    // Sound > Lock Speed... (Ctrl+F8), Lock Pitch... (Shift+F8), Reset Decoder (Ctrl+Shift+F8).
    QList<QAction*> decoderActions() const { return {lockSpeedAction_, lockPitchAction_, resetAction_}; }
    // Sound > All Signals (checked: every keyed tone is read in a line of its own; kept in the
    // settings) and Sound > Callsigns Heard (F9: the list of the callsigns read, to the keyboard).
    QList<QAction*> allSignalsActions() const { return {allSignalsAction_, spotsAction_}; }
    // The list of the callsigns read (made once, on `window`), a dock beside the panes shown
    // while All Signals is on.
    SpotList& spotList(QMainWindow* window);
    // The strip's button (made once, on `parent`).
    QToolButton* button(QWidget* parent);
    // The button's picture in the palette's colours, `pixels` square.
    void applyPicture(const QPalette& palette, int pixels);

    bool listening() const { return reading_ != nullptr; }
    const recording::DecoderLocks& locks() const { return locks_; }
    void stop();
    // The pitch locked (as Lock Pitch... does), or followed again (nothing).
    void lockPitch(std::optional<double> hz);

signals:
    // Listening has started at `sampleRate`; then each block heard, with the decoder that read it.
    void started(double sampleRate);
    void heard(std::span<const float> samples, const recording::RecordingDecoder& decoder);
    // Listening to all signals: each block heard, with what each line being read hears.
    void heardAllSignals(std::span<const float> samples, const std::vector<listen::LineReading>& lines);

private:
    void toggled(bool on);
    bool start();
    void write(const QString& morse);
    // `change` made to the Morse pane as the listening's own.
    void changePane(const std::function<void()>& change);
    void writeLines(const std::vector<listen::SignalNews>& news);
    void allSignalsToggled(bool on);
    void showSpots();
    void paneChanged(int charsRemoved);
    void announceWords();
    void ended(const QString& failure);
    void showChecked(bool on);
    void askForLocks(bool pitchFirst);
    void useLocks(const recording::DecoderLocks& locks);
    void resetDecoder();
    QString text(const char* key, const QString& builtIn) const;

    ui::WindowHost& host_;
    ListeningDocument document_;
    listen::AudioInputFactory inputs_;
    recording::DecoderLocks locks_;
    QAction* action_;
    QAction* lockSpeedAction_;
    QAction* lockPitchAction_;
    QAction* resetAction_;
    QAction* allSignalsAction_;
    QAction* spotsAction_;
    SpotList* spots_ = nullptr;
    std::unique_ptr<SignalLines> lines_;
    QToolButton* button_ = nullptr;
    std::unique_ptr<listen::LiveReading> reading_;
    QPointer<ui::TextPane> pane_;
    bool writing_ = false;  // the change to the pane is the listening's own
    int wordsFrom_ = 0;     // where the text pane's words not yet told start
};
