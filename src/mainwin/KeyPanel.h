#pragma once

#include "keyer/KeyClock.h"
#include "keyer/MorseKeyer.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class PaneDoor;
class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
namespace ui {
class TextPane;
}
class QScrollBar;
class QToolButton;
class QWidget;
namespace ui {
class WindowHost;
}
namespace keyer {
class KeyInputMenu;
struct KeyerSettings;
}

// The manual key: its switch, its button, the speed box and its scroll bar in the strip, and
// View > Manual Key. The button and the keys chosen for keying pass their presses and releases
// to the keyer, timed by one clock; the clock wakes the keyer when its next decision falls
// due; what it writes goes to the end of the Morse pane through the panes' door, whichever pane
// has the focus.
class KeyPanel : public QObject {
    Q_OBJECT
public:
    // The strip's controls, for the window's layout and Tab order.
    struct Controls {
        QCheckBox* enable = nullptr;
        QToolButton* key = nullptr;
        QLineEdit* speed = nullptr;
        QScrollBar* speedScrollBar = nullptr;
        QLabel* speedLabel = nullptr;
    };

    // The controls are made in `strip`; `announcing` tells whether keyed words are told to
    // screen readers.
    KeyPanel(ui::WindowHost& host, QWidget* strip, std::shared_ptr<keyer::KeyClock> clock, PaneDoor& panes,
             std::function<bool()> announcing);
    ~KeyPanel() override;

    const Controls& controls() const { return controls_; }
    // View > Manual Key, with the stored choices; the window puts it into its View menu.
    QMenu* menu() const { return menu_; }
    const keyer::MorseKeyer& keyer() const { return keyer_; }
    bool isOn() const { return running_; }
    // The keys outside the window (serial, MIDI) and keying a transmitter out.
    keyer::KeyInputMenu* inputs() const { return inputs_; }

    int scrollSpeed() const;  // the speed the speed scroll bar shows
    // The stored speed into the box, as at start-up.
    void readStoredSpeed();
    // The key's button read as what it is and whether it is down, in the interface language.
    void nameKeyByState();

    // A problem of the pass while the key is on is shown once, until the dictionary, the
    // choice or the key changes: false when `problem` was shown already. The key waits while
    // the user reads it, and goes on with problemShown().
    bool shouldShowProblem(const QString& problem);
    void problemShown();
    void forgetShownProblem() { reportedWhileKeying_.clear(); }

Q_SIGNALS:
    // The key went down (true) or up, straight key and paddles alike.
    void keyToneChanged(bool down);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class KeyPart { StraightKey, DotPaddle, DashPaddle };
    // What holds the straight key or a paddle down: the mouse on the key's button, a keyboard
    // key, or both; it comes up when neither does.
    struct KeyHold {
        bool mouse = false;
        bool keyboard = false;
        bool down() const { return mouse || keyboard; }
    };

    void createControls(QWidget* strip);
    void connectControls();
    void createMenu();
    QString textOf(const char* key) const;
    QString textOr(const char* key, const char* fallback) const;
    void settingsProblem();

    // View > Manual Key > Key (Ctrl+K): the key on, with the focus; off from the key itself.
    void keyCommand();
    void pickKeyingKey();
    // A shortcut that starts with the Ctrl key holding the straight key: the key comes up unkeyed.
    void shortcutFromTheKey(const QKeyEvent& event);
    bool keyEventForKey(QEvent* event);
    bool mouseOnKey(QMouseEvent* event);
    bool keyboardOnKey(QKeyEvent* event);
    std::optional<KeyPart> keyPartForMouse(Qt::MouseButton button) const;
    std::optional<KeyPart> keyPartForKeyboard(const QKeyEvent& event) const;
    void holdKey(KeyPart part, bool byMouse, bool down);
    void releaseAllHolds();
    void pressKey();
    void releaseKey();
    void pressPaddle(keyer::Paddle paddle);
    void releasePaddle(keyer::Paddle paddle);
    keyer::KeyTime keyNow() const;
    void keyerDue();
    void takeKeyerOutput();
    // Keyed letters told to screen readers a word at a time: only those from `keyedFrom` on.
    void announceKeyedWords(ui::TextPane* pane, int keyedFrom);
    void showKeyElement(std::optional<keyer::Element> element);
    void writeKeyedMorse(qsizetype retracted, const QString& notation);
    void holdKeyerToItsText();
    void showFollowedSpeed();
    void speedChanged();
    void setScrollSpeed(int speed);
    void enableKeyClicked();
    void updateKeyerTimer();
    void keyerChoiceMade();
    void showKeyerChoices(const keyer::KeyerSettings& choices);

    ui::WindowHost& host_;
    PaneDoor& panes_;
    std::function<bool()> announcing_;
    Controls controls_;
    keyer::MorseKeyer keyer_;
    std::shared_ptr<keyer::KeyClock> clock_;  // the one clock of the key's events and of its wake-ups
    bool running_ = false;
    std::array<KeyHold, 3> holds_{};              // by KeyPart
    std::optional<keyer::Element> shownElement_;  // on the key's button; nothing: its caption
    int shownSpeed_ = 0;                          // the keyer's speed the speed box was last given
    ui::TextPane* keyedPane_ = nullptr;         // where the key last wrote, and the length
    qsizetype keyedLength_ = -1;                  // of that pane's text just after
    int keyedWordsFrom_ = 0;                      // where the text pane holds keyed letters not yet told
    QString reportedWhileKeying_;  // the problem of the pass last shown while the key was on

    QMenu* menu_ = nullptr;
    class ManualKeyTiming* timing_ = nullptr;
    keyer::KeyInputMenu* inputs_ = nullptr;  // keys outside the window, keying out  // the key's marks and gaps, for their timing picture
    QAction* onAction_ = nullptr;
    QAction* straightKeyAction_ = nullptr;
    QAction* paddlesAction_ = nullptr;
    QAction* iambicAAction_ = nullptr;
    QAction* iambicBAction_ = nullptr;
    QAction* followSpeedAction_ = nullptr;
    QAction* pickAction_ = nullptr;
    int straightKeyKey_ = 0;     // the user's own key for the straight key; 0: none
    int straightKeyHeldBy_ = 0;  // the keyboard key holding the straight key down
};
