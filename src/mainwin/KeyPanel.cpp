#include "mainwin/KeyPanel.h"

#include "engine/MorseUnits.h"
#include "mainwin/PaneDoor.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/Announcement.h"
#include "platform/ui/ReversedSlider.h"
#include "platform/ui/Services.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/pane/TextPane.h"

#include "keyer/KeyerSettings.h"
#include "keyer/inputs/KeyInputMenu.h"
#include "keyer/options/KeyerOptionsDialog.h"
#include "keyer/inputs/KeyInputMenu.h"
#include "keyer/options/KeyerOptionsDialog.h"
#include "keyer/inputs/KeyPickDialog.h"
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

KeyPanel::KeyPanel(ui::WindowHost& host, QWidget* strip, std::shared_ptr<keyer::KeyClock> clock, PaneDoor& panes,
                   std::function<bool()> announcing)
    : QObject(host.window()), host_(host), panes_(panes), announcing_(std::move(announcing)), clock_(std::move(clock)) {
    setObjectName(QStringLiteral("keyPanel"));
    createControls(strip);
    connectControls();
    createMenu();
}

// A clock shared with others must not wake a key that is gone.
KeyPanel::~KeyPanel() {
    clock_->cancelWake();
    clock_->onWake({});
}

void KeyPanel::createControls(QWidget* strip) {
    controls_.enable = new QCheckBox(strip);
    controls_.enable->setObjectName(QStringLiteral("chkEnableKey"));
    controls_.enable->setLayoutDirection(Qt::RightToLeft);  // the box on the right

    controls_.key = new QToolButton(strip);
    controls_.key->setObjectName(QStringLiteral("Key"));
    controls_.key->setText(QStringLiteral(".-"));
    controls_.key->setCheckable(true);
    controls_.key->setEnabled(false);

    controls_.speed = new QLineEdit(QStringLiteral("5"), strip);
    controls_.speed->setObjectName(QStringLiteral("txtWPM"));

    controls_.speedScrollBar = new QScrollBar(Qt::Vertical, strip);
    ui::readReversed(controls_.speedScrollBar, 301);  // read as the speed it sets, as scrollSpeed() gives it
    controls_.speedScrollBar->setObjectName(QStringLiteral("sbWPM"));
    controls_.speedScrollBar->setRange(1, 300);
    setScrollSpeed(5);

    controls_.speedLabel = new QLabel(QStringLiteral("слов/мин"), strip);
    controls_.speedLabel->setObjectName(QStringLiteral("lblWPM"));
}

void KeyPanel::connectControls() {
    controls_.key->setFocusPolicy(Qt::StrongFocus);
    controls_.key->installEventFilter(this);
    clock_->onWake([this] { keyerDue(); });
    connect(controls_.enable, &QCheckBox::clicked, this, &KeyPanel::enableKeyClicked);
    // The box is written only when it says something else, so the caret stays where the user
    // is editing.
    connect(controls_.speedScrollBar, &QScrollBar::valueChanged, this, [this] {
        const QString speed = QString::number(scrollSpeed());
        if (controls_.speed->text() != speed) controls_.speed->setText(speed);
    });
    // What the program writes into the box (the scroll bar, the stored speed) counts at once;
    // what the user types counts when they leave the box or press Enter, so that "12" is not
    // keyed, stored and scrolled to as 1 on the way.
    connect(controls_.speed, &QLineEdit::textChanged, this, [this] {
        if (!controls_.speed->isModified()) speedChanged();
    });
    connect(controls_.speed, &QLineEdit::editingFinished, this, [this] {
        if (!controls_.speed->isModified()) return;
        controls_.speed->setModified(false);
        speedChanged();
    });
}

// View > Manual key: straight key or paddles, the iambic mode, speed following; as stored.
void KeyPanel::createMenu() {
    menu_ = new QMenu(QStringLiteral("&Ручной ключ"), host_.window());
    menu_->setObjectName(QStringLiteral("mnuKey"));
    onAction_ = menu_->addAction(QStringLiteral("&Ключ"));
    onAction_->setObjectName(QStringLiteral("mnuKeyOn"));
    onAction_->setCheckable(true);
    onAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    onAction_->setShortcutContext(Qt::WindowShortcut);
    connect(onAction_, &QAction::triggered, this, &KeyPanel::keyCommand);
    connect(controls_.enable, &QCheckBox::toggled, onAction_, &QAction::setChecked);
    menu_->addSeparator();
    auto choice = [this](QAction*& action, const char* name, const QString& caption, QActionGroup* group) {
        action = menu_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        if (group) group->addAction(action);
        connect(action, &QAction::triggered, this, &KeyPanel::keyerChoiceMade);
    };
    auto* inputs = new QActionGroup(menu_);
    choice(straightKeyAction_, "mnuKeyStraight", QStringLiteral("&Вертикальный ключ"), inputs);
    choice(paddlesAction_, "mnuKeyPaddles", QStringLiteral("&Ямбический манипулятор"), inputs);
    menu_->addSeparator();
    auto* modes = new QActionGroup(menu_);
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
    QAction* keyerOptions = menu_->addAction(QStringLiteral("&Настройки манипулятора..."));
    keyerOptions->setObjectName(QStringLiteral("mnuKeyerOptions"));
    connect(keyerOptions, &QAction::triggered, this, [this] {
        releaseAllHolds();
        if (KeyerOptionsDialog(host_).exec() != QDialog::Accepted) return;
        const keyer::KeyerSettings stored = keyer::KeyerSettings::read(host_.settings());
        stored.applyTo(keyer_, keyNow());
        showKeyerChoices(stored);
        takeKeyerOutput();
    });
    menu_->addSeparator();
    choice(followSpeedAction_, "mnuFollowSpeed", QStringLiteral("&Следовать за моей скоростью"), nullptr);
    menu_->addSeparator();
    pickAction_ = menu_->addAction(QStringLiteral("Клави&ша ключа..."));
    pickAction_->setObjectName(QStringLiteral("mnuKeyPick"));
    connect(pickAction_, &QAction::triggered, this, &KeyPanel::pickKeyingKey);
    timing_ = new ManualKeyTiming(host_, menu_);  // View > Manual Key > Timing: the last words keyed
    // Keys outside the window (src/keyer/inputs) key while the key is on, whatever has the focus;
    // what the key keys may key a transmitter too (the window shows that it does).
    inputs_ = new keyer::KeyInputMenu(host_, menu_, [this] { return keyNow(); });
    connect(inputs_, &keyer::KeyInputMenu::contact, this, [this](keyer::KeyContact contact, bool down) {
        if (running_) holdKey(KeyPart(int(contact)), true, down);
    });
    inputs_->watchKeyboardOn(controls_.key);

    const keyer::KeyerSettings stored = keyer::KeyerSettings::read(host_.settings());
    stored.applyTo(keyer_, keyNow());
    straightKeyKey_ = keyNamed(stored.straightKeyKey);
    showKeyerChoices(stored);
}

QString KeyPanel::textOf(const char* key) const {
    return host_.uiText(QString::fromLatin1(key), QStringLiteral("frmMain")).value_or(QString());
}

QString KeyPanel::textOr(const char* key, const char* fallback) const {
    const QString text = textOf(key);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

void KeyPanel::settingsProblem() {
    host_.services().messages->inform(host_.window(), ui::settingsProblemText(host_, host_.settings().problem()),
                                      ui::MsgIcon::Critical);
}

void KeyPanel::readStoredSpeed() {
    controls_.speed->setText(host_.settings().read(keys::section::Options, keys::WPM, keys::DefaultWPM));
    // Once more: the stored speed may equal the box's first text, which changes nothing.
    speedChanged();
}

bool KeyPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.key && keyEventForKey(event)) return true;
    return QObject::eventFilter(watched, event);
}

bool KeyPanel::shouldShowProblem(const QString& problem) {
    if (!running_) return true;
    if (problem == reportedWhileKeying_) return false;
    reportedWhileKeying_ = problem;
    clock_->cancelWake();
    return true;
}

void KeyPanel::problemShown() { updateKeyerTimer(); }

void KeyPanel::keyCommand() {
    if (controls_.enable->isChecked() && controls_.key->hasFocus()) {
        controls_.enable->click();
        return;
    }
    if (!controls_.enable->isChecked()) controls_.enable->click();
    onAction_->setChecked(controls_.enable->isChecked());
    controls_.key->setFocus(Qt::ShortcutFocusReason);
}

// Stored at once, with the other choices of the menu.
void KeyPanel::pickKeyingKey() {
    releaseAllHolds();
    KeyPickDialog dialog(host_.window(), textOr("KeyPickTitle", "Keying Key"),
                         textOr("KeyPickPrompt", "Press the key that is to key the straight key. Now: $"),
                         textOr("KeyPickNone", "none"), straightKeyKey_);
    if (dialog.exec() != QDialog::Accepted) return;
    straightKeyKey_ = dialog.picked();
    keyerChoiceMade();
}

void KeyPanel::showKeyerChoices(const keyer::KeyerSettings& choices) {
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

void KeyPanel::keyerChoiceMade() {
    keyer::KeyerSettings choices = keyer::KeyerSettings::read(host_.settings());  // with the options dialog's
    choices.input = paddlesAction_->isChecked() ? keyer::KeyInput::Paddles : keyer::KeyInput::StraightKey;
    choices.iambicMode = keyer::IambicMode(iambicAAction_->actionGroup()->checkedAction()->data().toInt());
    choices.followSpeed = followSpeedAction_->isChecked();
    choices.straightKeyKey = keyName(straightKeyKey_);
    releaseAllHolds();
    choices.applyTo(keyer_, keyNow());
    showKeyerChoices(choices);
    takeKeyerOutput();
    if (!choices.write(host_.settings())) settingsProblem();
}

keyer::KeyTime KeyPanel::keyNow() const { return clock_->now(); }

bool KeyPanel::keyEventForKey(QEvent* event) {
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
bool KeyPanel::mouseOnKey(QMouseEvent* event) {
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
bool KeyPanel::keyboardOnKey(QKeyEvent* event) {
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
void KeyPanel::shortcutFromTheKey(const QKeyEvent& event) {
    if (straightKeyHeldBy_ != Qt::Key_Control || event.key() == Qt::Key_Control) return;
    if (holds_[std::size_t(KeyPart::StraightKey)].mouse) return;
    straightKeyHeldBy_ = 0;
    holds_[std::size_t(KeyPart::StraightKey)].keyboard = false;
    keyer_.withdrawKey(keyNow());
    takeKeyerOutput();
}

// The straight key: any mouse button. The paddles: the left one dots, the right one dashes.
std::optional<KeyPanel::KeyPart> KeyPanel::keyPartForMouse(Qt::MouseButton button) const {
    if (keyer_.input() == keyer::KeyInput::StraightKey) return KeyPart::StraightKey;
    if (button == Qt::LeftButton) return KeyPart::DotPaddle;
    if (button == Qt::RightButton) return KeyPart::DashPaddle;
    return std::nullopt;
}

// The straight key: Space, either Ctrl key (as USB key adapters send), or the user's own key
// (whatever modifiers come and go while it is held). The paddles: the left Ctrl key dots, the
// right one dashes; no shortcut is Ctrl alone.
std::optional<KeyPanel::KeyPart> KeyPanel::keyPartForKeyboard(const QKeyEvent& event) const {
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
void KeyPanel::holdKey(KeyPart part, bool byMouse, bool down) {
    KeyHold& hold = holds_[std::size_t(part)];
    const bool wasDown = hold.down();
    (byMouse ? hold.mouse : hold.keyboard) = down;
    if (hold.down() == wasDown) return;
    keyer_.setLayout(panes_.morseLayout());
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

void KeyPanel::releaseAllHolds() {
    straightKeyHeldBy_ = 0;
    for (const KeyPart part : {KeyPart::StraightKey, KeyPart::DotPaddle, KeyPart::DashPaddle}) {
        holdKey(part, true, false);
        holdKey(part, false, false);
    }
}

// The scroll bar runs from 300 at the top to 1 at the bottom, so its upper arrow raises the
// speed; Qt's scroll bars keep their minimum at the top, hence the mirrored value.
int KeyPanel::scrollSpeed() const { return 301 - controls_.speedScrollBar->value(); }

void KeyPanel::setScrollSpeed(int speed) { controls_.speedScrollBar->setValue(301 - speed); }

void KeyPanel::pressKey() {
    holdKeyerToItsText();
    keyer_.pressKey(keyNow());
    takeKeyerOutput();
}

// The keyer may write its first marks again: only while what it wrote still ends the Morse pane
// as it wrote it. Called before every straight-key event that can write.
void KeyPanel::holdKeyerToItsText() {
    if (!keyer_.mayRetract()) return;
    const ui::TextPane* pane = panes_.morsePane();
    if (pane != keyedPane_ || pane->document()->characterCount() - 1 != keyedLength_) keyer_.forgetWritten();
}

void KeyPanel::releaseKey() {
    holdKeyerToItsText();
    keyer_.releaseKey(keyNow());
    takeKeyerOutput();
}

void KeyPanel::pressPaddle(keyer::Paddle paddle) {
    keyer_.pressPaddle(paddle, keyNow());
    takeKeyerOutput();
}

void KeyPanel::releasePaddle(keyer::Paddle paddle) {
    keyer_.releasePaddle(paddle, keyNow());
    takeKeyerOutput();
}

void KeyPanel::keyerDue() {
    holdKeyerToItsText();
    keyer_.setLayout(panes_.morseLayout());
    keyer_.advance(keyNow());
    takeKeyerOutput();
}

// What the keyer did since the last call: the key's moves, the element on the button, the
// followed speed, and the Morse written. Writing runs the pass, which may show a message (and so
// run events) before it returns: everything is taken from the keyer first.
void KeyPanel::takeKeyerOutput() {
    for (const keyer::KeyTransition& transition : keyer_.takeTransitions()) {
        keyToneChanged(transition.down);
        if (timing_) timing_->keyed(transition, keyer_.speed());
    }
    controls_.key->setChecked(keyer_.isKeyDown());
    nameKeyByState();
    showKeyElement(keyer_.currentElement(keyNow()));
    showFollowedSpeed();
    const qsizetype retracted = keyer_.takeRetracted();
    writeKeyedMorse(retracted, keyer_.takeNotation());
    updateKeyerTimer();
}

// The key is read as what it is and whether it is down: "Manual key, key down".
void KeyPanel::nameKeyByState() {
    const QString state = textOf(keyer_.isKeyDown() ? "KeyDown" : "KeyUp");
    controls_.key->setAccessibleName(textOf("KeyName") + QStringLiteral(", ") + state);
}

// Only the letters from `keyedFrom` on are read, so keying into a long pane costs no more.
void KeyPanel::announceKeyedWords(ui::TextPane* pane, int keyedFrom) {
    QTextCursor keyed(pane->document());
    keyed.setPosition(std::min(keyedFrom, pane->document()->characterCount() - 1));
    keyed.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    const ui::CompletedWords completed = ui::completedWords(pane::readBack(keyed.selectedText()));
    keyedWordsFrom_ = keyed.anchor() + int(completed.end);
    if (!announcing_()) return;
    for (const QString& word : completed.words) ui::announce(pane, keyed.anchor(), word);
}

// The element under way on the key's button: "." or "-", and its caption at rest.
void KeyPanel::showKeyElement(std::optional<keyer::Element> element) {
    if (element == shownElement_) return;
    shownElement_ = element;
    if (!element) {
        const QString caption = textOf("cmdkey");
        controls_.key->setText(caption.isEmpty() ? QStringLiteral(".-") : caption);
    } else {
        controls_.key->setText(*element == keyer::Element::Dot ? QStringLiteral(".") : QStringLiteral("-"));
    }
}

// At the end of the Morse pane, after taking back the `retracted` characters the keyer now
// reads otherwise, as one edit through the panes' door. Morse keyed after a text that the key
// did not write and that does not end in a gap starts a word of its own.
void KeyPanel::writeKeyedMorse(qsizetype retracted, const QString& notation) {
    if (notation.isEmpty() && retracted == 0) return;
    ui::TextPane* pane = panes_.morsePane();
    const QTextDocument* document = pane->document();
    // The length and the last character, not the whole text: keying into a long pane costs no more.
    const qsizetype length = document->characterCount() - 1;
    const bool keyedBefore = pane == keyedPane_ && length == keyedLength_;
    engine::TextEdit edit{length, 0, notation};
    // What the key wrote is taken back only while it still ends the pane as the key left it.
    if (retracted > 0 && keyedBefore) {
        edit.removed = std::min(retracted, length);
        edit.position = length - edit.removed;
    }
    if (edit.isEmpty()) return;
    const qsizetype kept = edit.position;
    const bool endsInSpace = kept > 0 && pane::readBack(QString(document->characterAt(int(kept - 1)))).front().isSpace();
    if (!notation.isEmpty() && !keyedBefore && kept > 0 && !endsInSpace && !notation.front().isSpace()) {
        edit.inserted.prepend(panes_.morseLayout() == engine::morse::Layout::Compact ? QStringLiteral(" / ") : QString(engine::morse::units::WordGap, u' '));
    }
    const bool caretAtEnd = pane->textCursor().atEnd();
    ui::TextPane* letters = panes_.textPane();
    const int lettersBefore = letters->document()->characterCount() - 1;
    panes_.applyEdit(pane, edit);
    keyedPane_ = pane;
    keyedLength_ = pane->document()->characterCount() - 1;
    if (!notation.isEmpty()) announceKeyedWords(letters, keyedBefore ? keyedWordsFrom_ : lettersBefore);
    if (caretAtEnd) pane->ensureCursorVisible();
}

// The speed the keyer follows, in the speed box as it changes. The box's change handler gives
// it back to the keyer, which takes it as its own estimate and goes on following.
void KeyPanel::showFollowedSpeed() {
    const int speed = keyer_.shownSpeed();
    if (speed == shownSpeed_) return;
    shownSpeed_ = speed;
    controls_.speed->setText(QString::number(speed));
}

// Switched off, the key ends the letter under way while it still counts as on, so that its pass
// does not show again what keying has shown; switched on or off, a problem of the pass is
// shown anew. Switched on, the pass that reads the Morse is made ready, so that the first
// element keyed does not wait for the whole text to be converted.
void KeyPanel::enableKeyClicked() {
    const bool on = controls_.enable->isChecked();
    if (!on) {
        releaseAllHolds();
        keyer_.setLayout(panes_.morseLayout());
        keyer_.stop(keyNow());
        takeKeyerOutput();
    }
    reportedWhileKeying_.clear();
    running_ = on;
    controls_.key->setEnabled(on);
    panes_.expectKeyedMorse(on);
    updateKeyerTimer();
}

// A wake-up at the keyer's next decision; none while the key is off or has nothing due.
void KeyPanel::updateKeyerTimer() {
    const std::optional<keyer::KeyTime> due = running_ ? keyer_.nextDue() : std::nullopt;
    if (due) clock_->wakeAt(*due);
    else clock_->cancelWake();
}

// Each step reads the box afresh: moving the scroll bar in step one writes the whole number
// back into the box, which runs this update again with it.
void KeyPanel::speedChanged() {
    if (const std::optional<int> value = keyer::scrollValueFor(controls_.speed->text())) setScrollSpeed(*value);
    if (const std::optional<double> speed = keyer::keyingSpeed(controls_.speed->text())) {
        keyer_.setSpeed(*speed);
        shownSpeed_ = keyer_.shownSpeed();
        updateKeyerTimer();
    }
    if (const std::optional<int16_t> speed = keyer::wholeSpeed(controls_.speed->text())) {
        if (!host_.settings().write(keys::section::Options, keys::WPM, QString::number(*speed))) {
            // The box keeps what the user chose. An arrow of the scroll bar held down, though,
            // would go on repeating (the message box takes the button's release), each step one
            // more message, and once the disk had room the speed would run on and be saved:
            // a scroll bar that is disabled stops its repeat.
            controls_.speedScrollBar->setEnabled(false);
            controls_.speedScrollBar->setEnabled(true);
            settingsProblem();
        }
    }
}
