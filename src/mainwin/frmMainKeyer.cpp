// The manual key: a button held down types dots and dashes into the active pane, timed by a
// dot-length timer from the speed in words per minute, and every tick with the key up types a
// space.
#include "mainwin/frmMain.h"

#include "mainwin/SettingsKeys.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

void frmMain::connectKeyer() {
    Key->setFocusPolicy(Qt::StrongFocus);
    Key->installEventFilter(this);
    connect(chkEnableKey, &QCheckBox::clicked, this, &frmMain::enableKeyClicked);
    connect(sbWPM, &QScrollBar::valueChanged, this, [this] { txtWPM->setText(QString::number(scrollSpeed())); });
    connect(txtWPM, &QLineEdit::textChanged, this, &frmMain::SpeedUpdate);
    connect(tmrUnderstand, &QTimer::timeout, this, &frmMain::KeyerTick);
}

bool frmMain::keyEventForKey(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        PressKey();
        return true;
    case QEvent::MouseButtonRelease:
        ReleaseKey();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A held keyboard key repeats; only its first press and its real release key.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress) PressKey();
            else ReleaseKey();
        }
        return true;
    }
    default:
        return false;
    }
}

// The scroll bar runs from 300 at the top to 1 at the bottom, so its upper arrow raises the
// speed; Qt's scroll bars keep their minimum at the top, hence the mirrored value.
int frmMain::scrollSpeed() const { return 301 - sbWPM->value(); }

void frmMain::setScrollSpeed(int speed) { sbWPM->setValue(301 - speed); }

void frmMain::PressKey() {
    Key->setChecked(true);
    keyer_.press();
}

void frmMain::ReleaseKey() {
    Key->setChecked(false);
    const QString typed = keyer_.release();
    if (!typed.isEmpty()) TypeIntoActivePane(typed);
    Key->setText(uiText("cmdkey", "frmMain"));
}

void frmMain::KeyerTick() {
    const keyer::TickOutcome outcome = keyer_.tick();
    if (outcome.caption) Key->setText(*outcome.caption);
    if (!outcome.typed.isEmpty()) TypeIntoActivePane(outcome.typed);
}

void frmMain::enableKeyClicked() {
    const bool on = chkEnableKey->isChecked();
    Key->setEnabled(on);
    keyerRunning_ = on;
    updateKeyerTimer();
}

// A timer with no interval does not tick.
void frmMain::updateKeyerTimer() {
    if (keyerRunning_ && tmrUnderstand->interval() > 0) tmrUnderstand->start();
    else tmrUnderstand->stop();
}

// Each step reads the box afresh: moving the scroll bar in step one writes the whole number
// back into the box, which runs this update again with it.
void frmMain::SpeedUpdate() {
    if (const std::optional<int> value = keyer::scrollValueFor(txtWPM->text())) setScrollSpeed(*value);
    if (const std::optional<int16_t> dot = keyer::dotTimeFor(txtWPM->text())) DotTime = *dot;
    if (DotTime >= 0) {
        tmrUnderstand->setInterval(DotTime);
        updateKeyerTimer();
    }
    if (const std::optional<int16_t> speed = keyer::wholeSpeed(txtWPM->text())) {
        if (!settings_.write(keys::section::Options, keys::WPM, QString::number(*speed))) {
            services_.messages->inform(this, settings_.error(), ui::MsgIcon::Critical);
        }
    }
}
