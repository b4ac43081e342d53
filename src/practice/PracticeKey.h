#pragma once

#include "keyer/KeyClock.h"
#include "keyer/KeyTime.h"
#include "keyer/MorseKeyer.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QMouseEvent;

// The practice window's key: a button keyed with Space or any mouse button as a straight key,
// or with the left and right Ctrl keys as the dot and dash paddles, through the keyer, timed by
// a key clock. It keeps what a run keyed: the Morse (spaced notation) and the key's transitions.
class PracticeKey : public QObject {
    Q_OBJECT
public:
    PracticeKey(QAbstractButton* button, std::shared_ptr<keyer::KeyClock> clock, QObject* parent = nullptr);

    // Tests key on a clock of their own.
    void setClock(std::shared_ptr<keyer::KeyClock> clock);

    // A run begins: what the last one keyed is forgotten, the keyer starts from `wpm` with the
    // user's stored choices (`choices` applied to the keyer), and the button takes events.
    void begin(double wpm, const std::function<void(keyer::MorseKeyer&, keyer::KeyTime)>& choices = {});
    // The run ends: a held key comes up and the letter under way is ended.
    void end();
    bool running() const { return running_; }

    const QString& notation() const { return notation_; }
    const QList<keyer::KeyTransition>& transitions() const { return transitions_; }
    // The dot the keyer heard, in microseconds.
    double heardDotMicroseconds() const { return keyer::dotMicrosecondsAt(keyer_.speed()); }

signals:
    // The notation changed.
    void keyed();
    // The key went down or came up (for the sidetone).
    void keyMoved(bool down);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Part { StraightKey, DotPaddle, DashPaddle };
    bool mouse(QMouseEvent* event);
    bool keyboard(QKeyEvent* event);
    void hold(Part part, bool down);
    void releaseAll();
    void wake();
    void takeOutput();
    keyer::KeyTime now() const { return clock_->now(); }

    QAbstractButton* button_;
    std::shared_ptr<keyer::KeyClock> clock_;
    keyer::MorseKeyer keyer_;
    bool running_ = false;
    bool held_[3] = {false, false, false};
    int straightKeyHeldBy_ = 0;  // the keyboard key holding the straight key, 0 for none
    QString notation_;
    QList<keyer::KeyTransition> transitions_;
};
