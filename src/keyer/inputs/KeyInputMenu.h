#pragma once

#include "keyer/inputs/KeyInputs.h"
#include "keyer/inputs/KeyingOut.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
namespace ui {
class WindowHost;
}

namespace keyer {

// View > Manual Key > Key Input: the keyboard and mouse alone, a serial key or a MIDI key, and
// their settings; as stored. A device that cannot be opened or goes away is told, and the
// keyboard and the mouse key alone again (and are stored as the choice).
// View > Manual Key > Key the Transmitter: what the key keys and what is played, keyed out on a
// serial port's DTR or RTS too (off at the first start), with an indicator that says so for as long as it is on.
class KeyInputMenu : public QObject {
    Q_OBJECT
public:
    // Adds the entries to `keyMenu` and opens the stored devices; `now` is the key's clock.
    KeyInputMenu(ui::WindowHost& host, QMenu* keyMenu, std::function<KeyTime()> now,
                 std::unique_ptr<KeyInputs> inputs = nullptr, std::unique_ptr<ModemLines> keyOutLines = nullptr);

    KeyInputs& inputs() { return *inputs_; }
    // The key went down or came up: keyed out when keying out is on.
    void keyTransmitter(bool down);
    // A playing starts: its marks, timed from its start (now), key the transmitter too.
    void keyOutPlaying(std::function<std::optional<KeyTransition>()> marks);
    bool keyingOutPlaying() const { return playing_; }
    // Paused, the key comes up and the marks wait; resumed, they go on where they were.
    void keyOutPaused(bool paused);
    void keyOutStopped();
    // Runs the keying out up to now (its timer calls it).
    void keyingOutDue();
    // The user's own keys for the paddles key on `keyButton` (the window's key) too.
    void watchKeyboardOn(QWidget* keyButton);
    // "Keying the transmitter: /dev/ttyUSB0, DTR": shown only while keying out is on.
    QLabel* keyingOutIndicator() const { return indicator_; }

signals:
    void contact(keyer::KeyContact contact, bool down);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chosen(KeyDevice device);
    void showIndicatorText();
    void pickPaddleKey(KeyContact paddle);
    bool paddleKeyEvent(QKeyEvent* event);
    void openSettings();
    void apply(KeyInputSettings settings);
    void showDevice(KeyDevice device);
    void deviceLost(KeyDevice device);
    void store(const KeyInputSettings& settings);
    QString text(const char* key, const char* builtIn);
    void keyingOutChosen(bool on);
    void openKeyingOutSettings();
    void applyKeyingOut(KeyingOutSettings settings);
    void keyingOutLost();
    void showKeyingOut();
    void scheduleKeyingOut();
    bool keyPlayedMarks(KeyTime now);
    void takeNextPlayed();

    ui::WindowHost& host_;
    std::unique_ptr<KeyInputs> inputs_;
    QAction* window_ = nullptr;
    QAction* serial_ = nullptr;
    QAction* midi_ = nullptr;
    std::function<KeyTime()> now_;
    KeyingOut keyingOut_;
    QTimer keyingOutTimer_;
    QAction* keyOut_ = nullptr;
    QLabel* indicator_ = nullptr;
    std::function<std::optional<KeyTransition>()> playedMarks_;
    std::optional<KeyTransition> nextPlayed_;  // on the key's clock
    KeyTime playedFrom_{0};
    std::optional<KeyTime> pausedAt_;
    bool playedDown_ = false;
    bool playing_ = false;  // from keyOutPlaying() to keyOutStopped()
    QWidget* keyButton_ = nullptr;
    int dotKey_ = 0;  // the user's own key of each paddle; 0: none
    int dashKey_ = 0;
};

}  // namespace keyer
