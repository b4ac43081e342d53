#include "practice/PracticeKey.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The keysym of the right Ctrl key, which X11 and Wayland give as a key event's native virtual
// key; every other Ctrl key is the dot paddle.
constexpr quint32 RightControlKeysym = 0xffe4;

}  // namespace

PracticeKey::PracticeKey(QAbstractButton* button, std::shared_ptr<keyer::KeyClock> clock, QObject* parent)
    : QObject(parent), button_(button) {
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->setCheckable(true);
    button_->installEventFilter(this);
    setClock(std::move(clock));
}

void PracticeKey::setClock(std::shared_ptr<keyer::KeyClock> clock) {
    if (clock_) {
        clock_->cancelWake();
        clock_->onWake({});
    }
    clock_ = std::move(clock);
    clock_->onWake([this] { wake(); });
}

void PracticeKey::begin(double wpm, const std::function<void(keyer::MorseKeyer&, keyer::KeyTime)>& choices) {
    releaseAll();
    keyer_.stop(now());
    keyer_.takeTransitions();
    keyer_.takeRetracted();
    keyer_.takeNotation();
    if (choices) choices(keyer_, now());
    keyer_.setInput(keyer::KeyInput::StraightKey, now());
    keyer_.setLayout(engine::morse::Layout::Spaced);
    keyer_.setSpeed(wpm);
    notation_.clear();
    transitions_.clear();
    running_ = true;
    button_->setEnabled(true);
}

void PracticeKey::end() {
    if (!running_) return;
    releaseAll();
    keyer_.stop(now());
    takeOutput();
    running_ = false;
    clock_->cancelWake();
    button_->setChecked(false);
    button_->setEnabled(false);
}

bool PracticeKey::eventFilter(QObject* watched, QEvent* event) {
    if (watched != button_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return mouse(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyboard(static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut:
        releaseAll();  // its release would go elsewhere
        return false;
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Any mouse button is the straight key; the button never toggles by itself.
bool PracticeKey::mouse(QMouseEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) button_->setFocus(Qt::MouseFocusReason);
    hold(Part::StraightKey, event->buttons() != Qt::NoButton);
    return true;
}

// Space keys the straight key, the Ctrl keys the paddles; every other key does what it does
// anywhere (Tab moves on). A held key repeats: only its first press and its release count.
bool PracticeKey::keyboard(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Control) return false;
    if (event->isAutoRepeat()) return true;
    const bool press = event->type() == QEvent::KeyPress;
    if (key == Qt::Key_Space) {
        hold(Part::StraightKey, press);
        return true;
    }
    hold(event->nativeVirtualKey() == RightControlKeysym ? Part::DashPaddle : Part::DotPaddle, press);
    return true;
}

void PracticeKey::hold(Part part, bool down) {
    bool& held = held_[static_cast<int>(part)];
    if (held == down || !running_) {
        held = down && running_;
        return;
    }
    held = down;
    const keyer::KeyInput input = part == Part::StraightKey ? keyer::KeyInput::StraightKey : keyer::KeyInput::Paddles;
    if (down && keyer_.input() != input) keyer_.setInput(input, now());
    switch (part) {
    case Part::StraightKey:
        if (down) keyer_.pressKey(now());
        else keyer_.releaseKey(now());
        break;
    case Part::DotPaddle:
    case Part::DashPaddle: {
        const keyer::Paddle paddle = part == Part::DotPaddle ? keyer::Paddle::Dot : keyer::Paddle::Dash;
        if (down) keyer_.pressPaddle(paddle, now());
        else keyer_.releasePaddle(paddle, now());
        break;
    }
    }
    takeOutput();
}

void PracticeKey::releaseAll() {
    for (Part part : {Part::StraightKey, Part::DotPaddle, Part::DashPaddle}) hold(part, false);
}

void PracticeKey::wake() {
    if (!running_) return;
    keyer_.advance(now());
    takeOutput();
}

void PracticeKey::takeOutput() {
    for (const keyer::KeyTransition& t : keyer_.takeTransitions()) {
        transitions_.append(t);
        emit keyMoved(t.down);
    }
    button_->setChecked(keyer_.isKeyDown());
    const qsizetype retracted = keyer_.takeRetracted();
    const QString written = keyer_.takeNotation();
    if (retracted > 0) notation_.chop(std::min(retracted, notation_.size()));
    notation_ += written;
    if (running_) {
        if (const std::optional<keyer::KeyTime> due = keyer_.nextDue()) clock_->wakeAt(*due);
        else clock_->cancelWake();
    }
    if (retracted > 0 || !written.isEmpty()) emit keyed();
}
