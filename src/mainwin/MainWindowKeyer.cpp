// The manual key: the key's button and the keys chosen for keying pass their presses and
// releases to the keyer, timed by one monotonic clock; a single-shot timer wakes the keyer when
// its next decision falls due; what it writes goes to the end of the Morse pane, whichever pane
// has the focus, and the text pane follows by the pass.
#include "mainwin/MainWindow.h"

#include "keyer/KeyerSettings.h"
#include "keyer/inputs/KeyInputMenu.h"
#include "keyer/options/KeyerOptionsDialog.h"
#include "mainwin/KeyPickDialog.h"
#include "keyer/SpeedText.h"
#include "sound/MarkTimes.h"
#include "sound/MorsePlayer.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/PaneText.h"
#include "practice/ManualKeyTiming.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The keysym of the right Ctrl key, which X11 and Wayland give as a key event's native virtual
// key; every other Ctrl key is the dot paddle.
constexpr quint32 RightControlKeysym = 0xffe4;

}  // namespace

void MainWindow::connectKeyer() {
    keyButton_->setFocusPolicy(Qt::StrongFocus);
    keyButton_->installEventFilter(this);
    keyClock_->onWake([this] { keyerDue(); });
    connect(keyEnabledBox_, &QCheckBox::clicked, this, &MainWindow::enableKeyClicked);
    // The box is written only when it says something else, so the caret stays where the user
    // is editing.
    connect(speedScrollBar_, &QScrollBar::valueChanged, this, [this] {
        const QString speed = QString::number(scrollSpeed());
        if (speedBox_->text() != speed) speedBox_->setText(speed);
    });
    // What the program writes into the box (the scroll bar, the stored speed) counts at once;
    // what the user types counts when they leave the box or press Enter, so that "12" is not
    // keyed, stored and scrolled to as 1 on the way.
    connect(speedBox_, &QLineEdit::textChanged, this, [this] {
        if (!speedBox_->isModified()) speedChanged();
    });
    connect(speedBox_, &QLineEdit::editingFinished, this, [this] {
        if (!speedBox_->isModified()) return;
        speedBox_->setModified(false);
        speedChanged();
    });
    createKeyerMenu();
}

// View > Manual key: straight key or paddles, the iambic mode, speed following; as stored.
void MainWindow::createKeyerMenu() {
    keyMenu_ = new QMenu(QStringLiteral("&Ручной ключ"), this);
    keyMenu_->setObjectName(QStringLiteral("mnuKey"));
    keyOnAction_ = keyMenu_->addAction(QStringLiteral("&Ключ"));
    keyOnAction_->setObjectName(QStringLiteral("mnuKeyOn"));
    keyOnAction_->setCheckable(true);
    keyOnAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    keyOnAction_->setShortcutContext(Qt::WindowShortcut);
    connect(keyOnAction_, &QAction::triggered, this, &MainWindow::keyCommand);
    connect(keyEnabledBox_, &QCheckBox::toggled, keyOnAction_, &QAction::setChecked);
    keyMenu_->addSeparator();
    auto choice = [this](QAction*& action, const char* name, const QString& caption, QActionGroup* group) {
        action = keyMenu_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        if (group) group->addAction(action);
        connect(action, &QAction::triggered, this, &MainWindow::keyerChoiceMade);
    };
    auto* inputs = new QActionGroup(keyMenu_);
    choice(straightKeyAction_, "mnuKeyStraight", QStringLiteral("&Вертикальный ключ"), inputs);
    choice(paddlesAction_, "mnuKeyPaddles", QStringLiteral("&Ямбический манипулятор"), inputs);
    keyMenu_->addSeparator();
    auto* modes = new QActionGroup(keyMenu_);
    choice(iambicAAction_, "mnuIambicA", QStringLiteral("Ямбический режим &A"), modes);
    choice(iambicBAction_, "mnuIambicB", QStringLiteral("Ямбический режим &B"), modes);
    // The paddles' other modes and options (src/keyer); each mode action carries its mode.
    QAction* more[3] = {};
    choice(more[0], "mnuUltimatic", QStringLiteral("Режим &Ultimatic"), modes);
    choice(more[1], "mnuSingleLever", QStringLiteral("&Однорычажный манипулятор"), modes);
    choice(more[2], "mnuBugKey", QStringLiteral("По&луавтомат"), modes);
    for (const keyer::IambicMode mode : {keyer::IambicMode::A, keyer::IambicMode::B, keyer::IambicMode::Ultimatic,
                                         keyer::IambicMode::SingleLever, keyer::IambicMode::Bug}) {
        modes->actions().at(int(mode))->setData(int(mode));
    }
    QAction* keyerOptions = keyMenu_->addAction(QStringLiteral("&Настройки манипулятора..."));
    keyerOptions->setObjectName(QStringLiteral("mnuKeyerOptions"));
    connect(keyerOptions, &QAction::triggered, this, [this] {
        releaseAllHolds();
        if (KeyerOptionsDialog(*this).exec() != QDialog::Accepted) return;
        const keyer::KeyerSettings stored = keyer::KeyerSettings::read(settings_);
        stored.applyTo(keyer_, keyNow());
        showKeyerChoices(stored);
        takeKeyerOutput();
    });
    keyMenu_->addSeparator();
    choice(followSpeedAction_, "mnuFollowSpeed", QStringLiteral("&Следовать за моей скоростью"), nullptr);
    keyMenu_->addSeparator();
    keyPickAction_ = keyMenu_->addAction(QStringLiteral("Клави&ша ключа..."));
    keyPickAction_->setObjectName(QStringLiteral("mnuKeyPick"));
    connect(keyPickAction_, &QAction::triggered, this, &MainWindow::pickKeyingKey);
    keyTiming_ = new ManualKeyTiming(*this, keyMenu_);  // View > Manual Key > Timing: the last words keyed
    // Keys outside the window (src/keyer/inputs) key while the key is on, whatever has the focus;
    // what the key keys may key a transmitter too, told in the menu bar's corner while it does.
    keyInputs_ = new keyer::KeyInputMenu(*this, keyMenu_, [this] { return keyNow(); });
    connect(keyInputs_, &keyer::KeyInputMenu::contact, this, [this](keyer::KeyContact contact, bool down) {
        if (keyerRunning_) holdKey(KeyPart(int(contact)), true, down);
    });
    menuBar()->setCornerWidget(keyInputs_->keyingOutIndicator(), Qt::TopRightCorner);
    keyInputs_->watchKeyboardOn(keyButton_);
    connect(player_.get(), &sound::MorsePlayer::stateChanged, keyInputs_, [this](sound::MorsePlayer::State state) {
        using State = sound::MorsePlayer::State;
        if (state == State::Stopped) keyInputs_->keyOutStopped();
        else if (state == State::Paused || keyInputs_->keyingOutPlaying()) keyInputs_->keyOutPaused(state == State::Paused);
        else if (played_) keyInputs_->keyOutPlaying([marks = std::make_shared<sound::MarkTimes>(played_->morse, player_->settings(), played_->from, played_->to, played_->form)] { return marks->next(); });
    });
    viewMenu_->addMenu(keyMenu_);

    const keyer::KeyerSettings stored = keyer::KeyerSettings::read(settings_);
    stored.applyTo(keyer_, keyNow());
    straightKeyKey_ = keyNamed(stored.straightKeyKey);
    showKeyerChoices(stored);
}

void MainWindow::keyCommand() {
    if (keyEnabledBox_->isChecked() && keyButton_->hasFocus()) {
        keyEnabledBox_->click();
        return;
    }
    if (!keyEnabledBox_->isChecked()) keyEnabledBox_->click();
    keyOnAction_->setChecked(keyEnabledBox_->isChecked());
    keyButton_->setFocus(Qt::ShortcutFocusReason);
}

// Stored at once, with the other choices of the menu.
void MainWindow::pickKeyingKey() {
    releaseAllHolds();
    KeyPickDialog dialog(this, textOr("KeyPickTitle", "Keying Key"),
                         textOr("KeyPickPrompt", "Press the key that is to key the straight key. Now: $"),
                         textOr("KeyPickNone", "none"), straightKeyKey_);
    if (dialog.exec() != QDialog::Accepted) return;
    straightKeyKey_ = dialog.picked();
    keyerChoiceMade();
}

void MainWindow::showKeyerChoices(const keyer::KeyerSettings& choices) {
    const bool paddles = choices.input == keyer::KeyInput::Paddles;
    (paddles ? paddlesAction_ : straightKeyAction_)->setChecked(true);
    followSpeedAction_->setChecked(choices.followSpeed);
    // The paddles send at the set speed; only the straight key follows the operator's.
    for (QAction* mode : iambicAAction_->actionGroup()->actions()) {
        mode->setChecked(mode->data().toInt() == int(choices.iambicMode));
        mode->setEnabled(paddles);
    }
    followSpeedAction_->setEnabled(!paddles);
}

void MainWindow::keyerChoiceMade() {
    keyer::KeyerSettings choices = keyer::KeyerSettings::read(settings_);  // with the options dialog's
    choices.input = paddlesAction_->isChecked() ? keyer::KeyInput::Paddles : keyer::KeyInput::StraightKey;
    choices.iambicMode = keyer::IambicMode(iambicAAction_->actionGroup()->checkedAction()->data().toInt());
    choices.followSpeed = followSpeedAction_->isChecked();
    choices.straightKeyKey = keyName(straightKeyKey_);
    releaseAllHolds();
    choices.applyTo(keyer_, keyNow());
    showKeyerChoices(choices);
    takeKeyerOutput();
    if (!choices.write(settings_)) services_.messages->inform(this, ui::settingsProblemText(*this, settings_.problem()), ui::MsgIcon::Critical);
}

keyer::KeyTime MainWindow::keyNow() const { return keyClock_->now(); }

bool MainWindow::keyEventForKey(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return mouseOnKey(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyboardOnKey(static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride:
        shortcutFromTheKey(*static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::FocusOut:
        // Its release would go elsewhere: Tab, another window, a message box.
        releaseAllHolds();
        return false;
    case QEvent::ContextMenu:
        return true;  // the right mouse button keys
    default:
        return false;
    }
}

// Every mouse event of the key is its own: the button never toggles by itself.
bool MainWindow::mouseOnKey(QMouseEvent* event) {
    const std::optional<KeyPart> part = keyPartForMouse(event->button());
    if (!part) return true;
    if (*part == KeyPart::StraightKey) {
        holdKey(*part, true, event->buttons() != Qt::NoButton);  // down while any button is
    } else {
        holdKey(*part, true, event->type() != QEvent::MouseButtonRelease);
    }
    return true;
}

// Only the keys chosen for keying key; every other key does what it does anywhere (Tab moves
// the focus on, the shortcuts work). A held key repeats: only its first press and its real
// release count.
bool MainWindow::keyboardOnKey(QKeyEvent* event) {
    const std::optional<KeyPart> part = keyPartForKeyboard(*event);
    if (!part) return event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;  // no toggling
    if (event->isAutoRepeat()) return true;
    const bool press = event->type() == QEvent::KeyPress;
    if (*part == KeyPart::StraightKey) {
        // Only the key that pressed it lets it up (Space and Ctrl may be held together).
        if (press && straightKeyHeldBy_ != 0) return true;
        if (!press && event->key() != straightKeyHeldBy_) return true;
        straightKeyHeldBy_ = press ? event->key() : 0;
    }
    holdKey(*part, false, press);
    return true;
}

// USB key adapters send a Ctrl key alone; a Ctrl key that goes on to a shortcut (Ctrl+K, Ctrl+S)
// did not key, and its mark is taken back before the shortcut runs.
void MainWindow::shortcutFromTheKey(const QKeyEvent& event) {
    if (straightKeyHeldBy_ != Qt::Key_Control || event.key() == Qt::Key_Control) return;
    if (keyHolds_[std::size_t(KeyPart::StraightKey)].mouse) return;
    straightKeyHeldBy_ = 0;
    keyHolds_[std::size_t(KeyPart::StraightKey)].keyboard = false;
    keyer_.withdrawKey(keyNow());
    takeKeyerOutput();
}

// The straight key: any mouse button. The paddles: the left one dots, the right one dashes.
std::optional<MainWindow::KeyPart> MainWindow::keyPartForMouse(Qt::MouseButton button) const {
    if (keyer_.input() == keyer::KeyInput::StraightKey) return KeyPart::StraightKey;
    if (button == Qt::LeftButton) return KeyPart::DotPaddle;
    if (button == Qt::RightButton) return KeyPart::DashPaddle;
    return std::nullopt;
}

// The straight key: Space, either Ctrl key (as USB key adapters send), or the user's own key
// (whatever modifiers come and go while it is held). The paddles: the left Ctrl key dots, the
// right one dashes; no shortcut is Ctrl alone.
std::optional<MainWindow::KeyPart> MainWindow::keyPartForKeyboard(const QKeyEvent& event) const {
    if (keyer_.input() == keyer::KeyInput::StraightKey) {
        const int key = event.key();
        if (key == Qt::Key_Space || key == Qt::Key_Control || (straightKeyKey_ != 0 && key == straightKeyKey_)) {
            return KeyPart::StraightKey;
        }
        return std::nullopt;
    }
    if (event.key() != Qt::Key_Control) return std::nullopt;
    return event.nativeVirtualKey() == RightControlKeysym ? KeyPart::DashPaddle : KeyPart::DotPaddle;
}

// The keyer writes the form of Morse the pane writes, as chosen when it is given an event.
void MainWindow::holdKey(KeyPart part, bool byMouse, bool down) {
    KeyHold& hold = keyHolds_[std::size_t(part)];
    const bool wasDown = hold.down();
    (byMouse ? hold.mouse : hold.keyboard) = down;
    if (hold.down() == wasDown) return;
    keyer_.setLayout(morseLayout_);
    switch (part) {
    case KeyPart::StraightKey:
        if (hold.down()) pressKey();
        else releaseKey();
        break;
    case KeyPart::DotPaddle:
        if (hold.down()) pressPaddle(keyer::Paddle::Dot);
        else releasePaddle(keyer::Paddle::Dot);
        break;
    case KeyPart::DashPaddle:
        if (hold.down()) pressPaddle(keyer::Paddle::Dash);
        else releasePaddle(keyer::Paddle::Dash);
        break;
    }
}

void MainWindow::releaseAllHolds() {
    straightKeyHeldBy_ = 0;
    for (const KeyPart part : {KeyPart::StraightKey, KeyPart::DotPaddle, KeyPart::DashPaddle}) {
        holdKey(part, true, false);
        holdKey(part, false, false);
    }
}

// The scroll bar runs from 300 at the top to 1 at the bottom, so its upper arrow raises the
// speed; Qt's scroll bars keep their minimum at the top, hence the mirrored value.
int MainWindow::scrollSpeed() const { return 301 - speedScrollBar_->value(); }

void MainWindow::setScrollSpeed(int speed) { speedScrollBar_->setValue(301 - speed); }

void MainWindow::pressKey() {
    holdKeyerToItsText();
    keyer_.pressKey(keyNow());
    takeKeyerOutput();
}

// The keyer may write its first marks again: only while what it wrote still ends the Morse pane
// as it wrote it. Called before every straight-key event that can write.
void MainWindow::holdKeyerToItsText() {
    if (!keyer_.mayRetract()) return;
    const QPlainTextEdit* pane = morsePane();
    if (pane != keyedPane_ || pane->document()->characterCount() - 1 != keyedLength_) keyer_.forgetWritten();
}

void MainWindow::releaseKey() {
    holdKeyerToItsText();
    keyer_.releaseKey(keyNow());
    takeKeyerOutput();
}

void MainWindow::pressPaddle(keyer::Paddle paddle) {
    keyer_.pressPaddle(paddle, keyNow());
    takeKeyerOutput();
}

void MainWindow::releasePaddle(keyer::Paddle paddle) {
    keyer_.releasePaddle(paddle, keyNow());
    takeKeyerOutput();
}

void MainWindow::keyerDue() {
    holdKeyerToItsText();
    keyer_.setLayout(morseLayout_);
    keyer_.advance(keyNow());
    takeKeyerOutput();
}

// What the keyer did since the last call: the key's moves, the element on the button, the
// followed speed, and the Morse written. Writing runs the pass, which may show a message (and so
// run events) before it returns: everything is taken from the keyer first.
void MainWindow::takeKeyerOutput() {
    for (const keyer::KeyTransition& transition : keyer_.takeTransitions()) {
        keyToneChanged(transition.down);
        if (keyTiming_) keyTiming_->keyed(transition, keyer_.speed());
    }
    keyButton_->setChecked(keyer_.isKeyDown());
    nameKeyByState();
    showKeyElement(keyer_.currentElement(keyNow()));
    showFollowedSpeed();
    const qsizetype retracted = keyer_.takeRetracted();
    writeKeyedMorse(retracted, keyer_.takeNotation());
    updateKeyerTimer();
}

// The key is read as what it is and whether it is down: "Manual key, key down".
void MainWindow::nameKeyByState() {
    const QString state = textOf(keyer_.isKeyDown() ? "KeyDown" : "KeyUp");
    keyButton_->setAccessibleName(textOf("KeyName") + QStringLiteral(", ") + state);
}

// Only the letters from `keyedFrom` on are read, so keying into a long pane costs no more.
void MainWindow::announceKeyedWords(QPlainTextEdit* pane, int keyedFrom) {
    QTextCursor keyed(pane->document());
    keyed.setPosition(std::min(keyedFrom, pane->document()->characterCount() - 1));
    keyed.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    const ui::CompletedWords completed = ui::completedWords(pane::readBack(keyed.selectedText()));
    keyedWordsFrom_ = keyed.anchor() + int(completed.end);
    if (!announceAction_->isChecked()) return;
    for (const QString& word : completed.words) ui::announce(pane, keyed.anchor(), word);
}

void MainWindow::announceLines(QPlainTextEdit* pane) {
    if (!announceAction_->isChecked()) return;
    for (const QString& line : ui::spokenLines(pane::plainText(pane))) ui::announce(pane, 0, line);
}

void MainWindow::announceChosen(bool on) {
    if (!settings_.write(keys::section::Options, keys::AnnounceText, on ? QStringLiteral("1") : QStringLiteral("0"))) {
        services_.messages->inform(this, ui::settingsProblemText(*this, settings_.problem()), ui::MsgIcon::Critical);
    }
}

// Called for every time the key goes down or comes up, straight key and paddles alike.
// The sidetone follows the key, straight key and paddles alike.
void MainWindow::keyToneChanged(bool down) {
    sidetoneKey(down);
    keyInputs_->keyTransmitter(down);
}

// The element under way on the key's button: "." or "-", and its caption at rest.
void MainWindow::showKeyElement(std::optional<keyer::Element> element) {
    if (element == shownElement_) return;
    shownElement_ = element;
    if (!element) {
        const QString caption = textOf("cmdkey");
        keyButton_->setText(caption.isEmpty() ? QStringLiteral(".-") : caption);
    } else {
        keyButton_->setText(*element == keyer::Element::Dot ? QStringLiteral(".") : QStringLiteral("-"));
    }
}

// At the end of the Morse pane, which becomes the active pane so that the pass reads the Morse
// and rewrites the text pane, after taking back the `retracted` characters the keyer now reads
// otherwise. Morse keyed after a text that the key did not write and that does not end in a gap
// starts a word of its own.
void MainWindow::writeKeyedMorse(qsizetype retracted, const QString& notation) {
    if (notation.isEmpty() && retracted == 0) return;
    QPlainTextEdit* pane = morsePane();
    if (activePane_ != pane) paneFocused(pane);
    QString text = notation;
    // The length and the last character, not the whole text: keying into a long pane costs no more.
    qsizetype length = pane->document()->characterCount() - 1;
    const bool keyedBefore = pane == keyedPane_ && length == keyedLength_;
    // What the key wrote is taken back only while it still ends the pane as the key left it.
    if (retracted > 0 && keyedBefore) {
        QTextCursor taken(pane->document());
        taken.movePosition(QTextCursor::End);
        taken.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(std::min(retracted, length)));
        taken.removeSelectedText();
        length = pane->document()->characterCount() - 1;
        keyedLength_ = length;
    }
    if (text.isEmpty()) return;
    const bool endsInSpace = length > 0 && pane::readBack(QString(pane->document()->characterAt(int(length - 1)))).front().isSpace();
    if (!keyedBefore && length > 0 && !endsInSpace && !text.front().isSpace()) {
        text.prepend(morseLayout_ == engine::morse::Layout::Compact ? QStringLiteral(" / ") : QString(engine::morse::units::WordGap, u' '));
    }
    const bool caretAtEnd = pane->textCursor().atEnd();
    QPlainTextEdit* letters = textPane();
    const int lettersBefore = letters->document()->characterCount() - 1;
    QTextCursor end(pane->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    announceKeyedWords(letters, keyedBefore ? keyedWordsFrom_ : lettersBefore);
    keyedPane_ = pane;
    keyedLength_ = pane->document()->characterCount() - 1;
    if (caretAtEnd) pane->ensureCursorVisible();
}

// The speed the keyer follows, in the speed box as it changes. The box's change handler gives
// it back to the keyer, which takes it as its own estimate and goes on following.
void MainWindow::showFollowedSpeed() {
    const int speed = keyer_.shownSpeed();
    if (speed == shownSpeed_) return;
    shownSpeed_ = speed;
    speedBox_->setText(QString::number(speed));
}

// Switched off, the key ends the letter under way while it still counts as on, so that its pass
// does not show again what keying has shown; switched on or off, a problem of the pass is
// shown anew.
void MainWindow::enableKeyClicked() {
    const bool on = keyEnabledBox_->isChecked();
    if (!on) {
        releaseAllHolds();
        keyer_.setLayout(morseLayout_);
        keyer_.stop(keyNow());
        takeKeyerOutput();
    }
    reportedWhileKeying_.clear();
    keyerRunning_ = on;
    keyButton_->setEnabled(on);
    updateKeyerTimer();
}

// A wake-up at the keyer's next decision; none while the key is off or has nothing due.
void MainWindow::updateKeyerTimer() {
    const std::optional<keyer::KeyTime> due = keyerRunning_ ? keyer_.nextDue() : std::nullopt;
    if (due) keyClock_->wakeAt(*due);
    else keyClock_->cancelWake();
}

// Each step reads the box afresh: moving the scroll bar in step one writes the whole number
// back into the box, which runs this update again with it.
void MainWindow::speedChanged() {
    if (const std::optional<int> value = keyer::scrollValueFor(speedBox_->text())) setScrollSpeed(*value);
    if (const std::optional<double> speed = keyer::keyingSpeed(speedBox_->text())) {
        keyer_.setSpeed(*speed);
        shownSpeed_ = keyer_.shownSpeed();
        updateKeyerTimer();
    }
    if (const std::optional<int16_t> speed = keyer::wholeSpeed(speedBox_->text())) {
        if (!settings_.write(keys::section::Options, keys::WPM, QString::number(*speed))) {
            // The box keeps what the user chose. An arrow of the scroll bar held down, though,
            // would go on repeating (the message box takes the button's release), each step one
            // more message, and once the disk had room the speed would run on and be saved:
            // a scroll bar that is disabled stops its repeat.
            speedScrollBar_->setEnabled(false);
            speedScrollBar_->setEnabled(true);
            services_.messages->inform(this, ui::settingsProblemText(*this, settings_.problem()), ui::MsgIcon::Critical);
        }
    }
}
