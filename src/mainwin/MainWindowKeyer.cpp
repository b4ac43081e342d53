// The manual key: a button held down types dots and dashes into the active pane, timed by a
// dot-length timer from the speed in words per minute, and every tick with the key up types a
// space.
#include "mainwin/MainWindow.h"

#include "platform/settings/SettingsKeys.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

void MainWindow::connectKeyer() {
    keyButton_->setFocusPolicy(Qt::StrongFocus);
    keyButton_->installEventFilter(this);
    connect(keyEnabledBox_, &QCheckBox::clicked, this, &MainWindow::enableKeyClicked);
    // The box is written only when it says something else, so the caret stays where the user
    // is editing.
    connect(speedScrollBar_, &QScrollBar::valueChanged, this, [this] {
        const QString speed = QString::number(scrollSpeed());
        if (speedBox_->text() != speed) speedBox_->setText(speed);
    });
    connect(speedBox_, &QLineEdit::textChanged, this, &MainWindow::speedChanged);
    connect(keyerTimer_, &QTimer::timeout, this, &MainWindow::keyerTick);
}

bool MainWindow::keyEventForKey(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pressKey();
        return true;
    case QEvent::MouseButtonRelease:
        releaseKey();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A held keyboard key repeats; only its first press and its real release key.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress) pressKey();
            else releaseKey();
        }
        return true;
    }
    default:
        return false;
    }
}

// The scroll bar runs from 300 at the top to 1 at the bottom, so its upper arrow raises the
// speed; Qt's scroll bars keep their minimum at the top, hence the mirrored value.
int MainWindow::scrollSpeed() const { return 301 - speedScrollBar_->value(); }

void MainWindow::setScrollSpeed(int speed) { speedScrollBar_->setValue(301 - speed); }

void MainWindow::pressKey() {
    sidetoneKey(true);
    keyButton_->setChecked(true);
    keyer_.press();
}

void MainWindow::releaseKey() {
    sidetoneKey(false);
    keyButton_->setChecked(false);
    const QString typed = keyer_.release();
    if (!typed.isEmpty()) typeIntoActivePane(typed);
    keyButton_->setText(textOf("cmdkey"));
}

void MainWindow::keyerTick() {
    const keyer::TickOutcome outcome = keyer_.tick();
    if (outcome.caption) keyButton_->setText(*outcome.caption);
    if (!outcome.typed.isEmpty()) typeIntoActivePane(outcome.typed);
}

void MainWindow::enableKeyClicked() {
    reportedWhileKeying_.clear();
    const bool on = keyEnabledBox_->isChecked();
    keyButton_->setEnabled(on);
    keyerRunning_ = on;
    updateKeyerTimer();
}

// A timer with no interval does not tick.
void MainWindow::updateKeyerTimer() {
    if (keyerRunning_ && keyerTimer_->interval() > 0) keyerTimer_->start();
    else keyerTimer_->stop();
}

// Each step reads the box afresh: moving the scroll bar in step one writes the whole number
// back into the box, which runs this update again with it.
void MainWindow::speedChanged() {
    if (const std::optional<int> value = keyer::scrollValueFor(speedBox_->text())) setScrollSpeed(*value);
    if (const std::optional<int16_t> dot = keyer::dotTimeFor(speedBox_->text())) dotTime_ = *dot;
    if (dotTime_ >= 0) {
        keyerTimer_->setInterval(dotTime_);
        updateKeyerTimer();
    }
    if (const std::optional<int16_t> speed = keyer::wholeSpeed(speedBox_->text())) {
        if (!settings_.write(keys::section::Options, keys::WPM, QString::number(*speed))) {
            services_.messages->inform(this, settings_.error(), ui::MsgIcon::Critical);
        }
    }
}
