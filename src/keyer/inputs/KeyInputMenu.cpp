#include "keyer/inputs/KeyInputMenu.h"

#include "keyer/inputs/KeyInputDialog.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/WindowHost.h"

#include "keyer/KeyerSettingsKeys.h"
#include "keyer/inputs/KeyingOutDialog.h"
#include "keyer/inputs/KeyPickDialog.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace keyer {

KeyInputMenu::KeyInputMenu(ui::WindowHost& host, QMenu* keyMenu, std::function<KeyTime()> now,
                           std::unique_ptr<KeyInputs> inputs, std::unique_ptr<ModemLines> keyOutLines)
    : QObject(keyMenu),
      host_(host),
      inputs_(inputs ? std::move(inputs) : KeyInputs::real()),
      now_(std::move(now)),
      keyingOut_(keyOutLines ? std::move(keyOutLines) : serialPortLines()) {
    QMenu* menu = keyMenu->addMenu(QStringLiteral("&Датчик ключа"));
    menu->setObjectName(QStringLiteral("mnuKeyInput"));
    auto* devices = new QActionGroup(menu);
    auto choice = [&](const char* name, const QString& caption, KeyDevice device) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        devices->addAction(action);
        connect(action, &QAction::triggered, this, [this, device] { chosen(device); });
        return action;
    };
    window_ = choice("mnuKeyInputWindow", QStringLiteral("&Клавиатура и мышь"), KeyDevice::Window);
    serial_ = choice("mnuKeyInputSerial", QStringLiteral("&Последовательный порт"), KeyDevice::Serial);
    midi_ = choice("mnuKeyInputMidi", QStringLiteral("&MIDI"), KeyDevice::Midi);
    menu->addSeparator();
    for (const auto& [name, caption, paddle] :
         {std::tuple{"mnuDotPaddleKey", "Клавиша &точек...", KeyContact::DotPaddle},
          std::tuple{"mnuDashPaddleKey", "Клавиша т&ире...", KeyContact::DashPaddle}}) {
        QAction* pick = menu->addAction(QString::fromUtf8(caption));
        pick->setObjectName(QString::fromLatin1(name));
        connect(pick, &QAction::triggered, this, [this, paddle] { pickPaddleKey(paddle); });
    }
    const SettingsStore& stored = host_.settings();
    dotKey_ = keyNamed(stored.read(settingskeys::Section, QStringLiteral("DotPaddleKey"), QString()));
    dashKey_ = keyNamed(stored.read(settingskeys::Section, QStringLiteral("DashPaddleKey"), QString()));
    QAction* settings = menu->addAction(QStringLiteral("&Настройки датчика..."));
    settings->setObjectName(QStringLiteral("mnuKeyInputSettings"));
    connect(settings, &QAction::triggered, this, &KeyInputMenu::openSettings);

    keyOut_ = keyMenu->addAction(QStringLiteral("Манипуляция &передатчика"));
    keyOut_->setObjectName(QStringLiteral("mnuKeyOut"));
    keyOut_->setCheckable(true);
    connect(keyOut_, &QAction::triggered, this, &KeyInputMenu::keyingOutChosen);
    QAction* keyOutSettings = keyMenu->addAction(QStringLiteral("Настройки манипуляции передат&чика..."));
    keyOutSettings->setObjectName(QStringLiteral("mnuKeyOutSettings"));
    connect(keyOutSettings, &QAction::triggered, this, &KeyInputMenu::openKeyingOutSettings);
    indicator_ = new QLabel;
    indicator_->setObjectName(QStringLiteral("lblKeyOut"));
    // The palette's own highlight, so that it stands out in every colour scheme.
    indicator_->setForegroundRole(QPalette::HighlightedText);
    indicator_->setBackgroundRole(QPalette::Highlight);
    indicator_->setAutoFillBackground(true);
    indicator_->setMargin(2);
    indicator_->hide();
    // Its text in the language of the window as it is shown (the texts are read once the window
    // has started up, and again when the language changes and the menu opens).
    indicator_->installEventFilter(this);
    connect(keyMenu, &QMenu::aboutToShow, this, &KeyInputMenu::showKeyingOut);
    connect(keyMenu, &QObject::destroyed, indicator_, [indicator = indicator_] {
        if (!indicator->parent()) delete indicator;
    });
    keyingOutTimer_.setSingleShot(true);
    keyingOutTimer_.setTimerType(Qt::PreciseTimer);
    connect(&keyingOutTimer_, &QTimer::timeout, this, &KeyInputMenu::keyingOutDue);

    connect(inputs_.get(), &KeyInputs::contact, this, &KeyInputMenu::contact);
    connect(inputs_.get(), &KeyInputs::lost, this, &KeyInputMenu::deviceLost);
    apply(KeyInputSettings::read(host_.settings()));
}

QString KeyInputMenu::text(const char* key, const char* builtIn) {
    return ui::messageText(host_, QString::fromLatin1(key), QStringLiteral("frmMain"), QString::fromUtf8(builtIn));
}

void KeyInputMenu::chosen(KeyDevice device) {
    KeyInputSettings settings = KeyInputSettings::read(host_.settings());
    settings.device = device;
    if (device == KeyDevice::Serial && settings.serialPort.isEmpty()) {
        // Nothing to open yet: the port is chosen first.
        openSettings();
        return;
    }
    apply(settings);
}

void KeyInputMenu::openSettings() {
    KeyInputDialog dialog(host_, *inputs_);
    if (dialog.exec() != QDialog::Accepted) {
        showDevice(inputs_->device());
        return;
    }
    KeyInputSettings settings = KeyInputSettings::read(host_.settings());
    // A port chosen while the menu asked for it is used at once.
    if (serial_->isChecked() && inputs_->device() != KeyDevice::Serial) settings.device = KeyDevice::Serial;
    apply(settings);
}

// Opens the device and stores what is in use: the window alone when the device cannot be opened.
void KeyInputMenu::apply(KeyInputSettings settings) {
    if (const std::optional<QString> failed = inputs_->use(settings)) {
        const QString name = settings.device == KeyDevice::Serial ? settings.serialPort : settings.midiSource;
        QString message = settings.device == KeyDevice::Serial
                              ? text("SerialKeyNotOpened", "The serial port %1 cannot be opened for the key: %2")
                              : text("MidiKeyNotOpened", "The MIDI key %1 cannot be opened: %2");
        message = message.arg(name, *failed);
        host_.services().messages->inform(host_.window(), message + u' ' + text("KeyInputBackToWindow", "The keyboard and the mouse key."),
                                          ui::MsgIcon::Warning);
        settings.device = KeyDevice::Window;
    }
    showDevice(settings.device);
    if (KeyInputSettings::read(host_.settings()) != settings) store(settings);
    // Keying out on the key's own port goes through the lines opened for the key.
    applyKeyingOut(KeyingOutSettings::read(host_.settings()));
}

void KeyInputMenu::store(const KeyInputSettings& settings) {
    if (!settings.write(host_.settings())) {
        host_.services().messages->inform(host_.window(), ui::settingsProblemText(host_, host_.settings().problem()),
                                          ui::MsgIcon::Critical);
    }
}

void KeyInputMenu::showDevice(KeyDevice device) {
    (device == KeyDevice::Serial ? serial_ : device == KeyDevice::Midi ? midi_ : window_)->setChecked(true);
}

void KeyInputMenu::deviceLost(KeyDevice device) {
    KeyInputSettings settings = KeyInputSettings::read(host_.settings());
    settings.device = KeyDevice::Window;
    showDevice(KeyDevice::Window);
    store(settings);
    applyKeyingOut(KeyingOutSettings::read(host_.settings()));
    const QString message = device == KeyDevice::Serial
                                ? text("SerialKeyLost", "The serial port %1 of the key has gone.").arg(settings.serialPort)
                                : text("MidiKeyLost", "The MIDI key %1 has gone.").arg(settings.midiSource);
    host_.services().messages->inform(host_.window(), message + u' ' + text("KeyInputBackToWindow", "The keyboard and the mouse key."),
                                      ui::MsgIcon::Warning);
}

void KeyInputMenu::keyingOutChosen(bool on) {
    KeyingOutSettings settings = KeyingOutSettings::read(host_.settings());
    settings.on = on;
    if (on && settings.port.isEmpty()) {
        // Nothing to key yet: the port is chosen first.
        openKeyingOutSettings();
        return;
    }
    applyKeyingOut(settings);
}

void KeyInputMenu::openKeyingOutSettings() {
    const bool asked = keyOut_->isChecked() && !keyingOut_.isOn();
    KeyingOutDialog dialog(host_);
    if (dialog.exec() != QDialog::Accepted) {
        showKeyingOut();
        return;
    }
    KeyingOutSettings settings = KeyingOutSettings::read(host_.settings());
    if (asked) settings.on = true;
    applyKeyingOut(settings);
}

// Opens the port and stores what is in use: off when the port cannot be opened.
void KeyInputMenu::applyKeyingOut(KeyingOutSettings settings) {
    keyingOutTimer_.stop();
    if (const std::optional<QString> failed = keyingOut_.use(settings, inputs_->openSerialLines(settings.port))) {
        host_.services().messages->inform(
            host_.window(), text("KeyOutNotOpened", "The serial port %1 cannot be opened to key the transmitter: %2").arg(settings.port, *failed),
            ui::MsgIcon::Warning);
        settings.on = false;
    }
    showKeyingOut();
    if (KeyingOutSettings::read(host_.settings()) != settings && !settings.write(host_.settings())) {
        host_.services().messages->inform(host_.window(), ui::settingsProblemText(host_, host_.settings().problem()),
                                          ui::MsgIcon::Critical);
    }
}

bool KeyInputMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == indicator_ && event->type() == QEvent::Show && keyingOut_.isOn()) showIndicatorText();
    if (watched == keyButton_) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return paddleKeyEvent(static_cast<QKeyEvent*>(event));
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyInputMenu::watchKeyboardOn(QWidget* keyButton) {
    keyButton_ = keyButton;
    keyButton_->installEventFilter(this);
}

// A paddle's own key keys it, and is no shortcut while the key has the focus; its repeats count
// for nothing.
bool KeyInputMenu::paddleKeyEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == 0 || (key != dotKey_ && key != dashKey_)) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->isAutoRepeat()) return true;
    const bool down = event->type() == QEvent::KeyPress;
    if (key == dotKey_) emit contact(KeyContact::DotPaddle, down);
    if (key == dashKey_) emit contact(KeyContact::DashPaddle, down);
    return true;
}

// Stored at once.
void KeyInputMenu::pickPaddleKey(KeyContact paddle) {
    const bool dot = paddle == KeyContact::DotPaddle;
    KeyPickDialog pick(host_.window(), text(dot ? "DotKeyPickTitle" : "DashKeyPickTitle", dot ? "Dot Paddle Key" : "Dash Paddle Key"),
                       text("PaddleKeyPickPrompt", "Press the key that is to key this paddle too (its Ctrl key always does). "
                                                   "Backspace: no key of your own. Escape: keep the present one. Now: $"),
                       text("KeyPickNone", "none"), dot ? dotKey_ : dashKey_);
    if (pick.exec() != QDialog::Accepted) return;
    (dot ? dotKey_ : dashKey_) = pick.picked();
    if (!host_.settings().write(settingskeys::Section, dot ? QStringLiteral("DotPaddleKey") : QStringLiteral("DashPaddleKey"),
                                keyName(pick.picked()))) {
        host_.services().messages->inform(host_.window(), ui::settingsProblemText(host_, host_.settings().problem()),
                                          ui::MsgIcon::Critical);
    }
}

void KeyInputMenu::showIndicatorText() {
    const KeyingOutSettings& s = keyingOut_.settings();
    const QString line = s.keyLine == OutputLine::Rts ? QStringLiteral("RTS") : QStringLiteral("DTR");
    const QString shown = text("KeyOutOn", "Keying the transmitter: %1, %2").arg(s.port, line);
    if (indicator_->text() == shown) return;
    indicator_->setText(shown);
    indicator_->setToolTip(shown);
    indicator_->setAccessibleName(shown);
}

void KeyInputMenu::showKeyingOut() {
    const bool on = keyingOut_.isOn();
    keyOut_->setChecked(on);
    if (on) showIndicatorText();
    indicator_->setVisible(on);
}

void KeyInputMenu::keyTransmitter(bool down) {
    if (!keyingOut_.isOn()) return;
    if (!keyingOut_.key(down, now_())) {
        keyingOutLost();
        return;
    }
    scheduleKeyingOut();
}

void KeyInputMenu::keyOutPlaying(std::function<std::optional<KeyTransition>()> marks) {
    keyOutStopped();
    if (!keyingOut_.isOn()) return;
    playedMarks_ = std::move(marks);
    playing_ = true;
    playedFrom_ = now_();
    takeNextPlayed();
    keyingOutDue();
}

void KeyInputMenu::takeNextPlayed() {
    nextPlayed_ = playedMarks_ ? playedMarks_() : std::nullopt;
    if (nextPlayed_) nextPlayed_->at += playedFrom_;
    else playedMarks_ = nullptr;
}

// The played marks due by `now`, keyed at their own times; false when the port has gone.
bool KeyInputMenu::keyPlayedMarks(KeyTime now) {
    while (nextPlayed_ && !pausedAt_ && nextPlayed_->at <= now) {
        playedDown_ = nextPlayed_->down;
        if (!keyingOut_.key(nextPlayed_->down, nextPlayed_->at)) return false;
        takeNextPlayed();
    }
    return true;
}

void KeyInputMenu::keyOutPaused(bool paused) {
    if (!playing_) return;
    const KeyTime now = now_();
    if (paused && !pausedAt_) {
        pausedAt_ = now;
        if (playedDown_ && !keyingOut_.key(false, now)) keyingOutLost();
        playedDown_ = false;
    } else if (!paused && pausedAt_) {
        const KeyTime waited = now - *pausedAt_;
        playedFrom_ += waited;
        if (nextPlayed_) nextPlayed_->at += waited;
        pausedAt_.reset();
    }
    keyingOutDue();
}

void KeyInputMenu::keyOutStopped() {
    const bool wasDown = playedDown_;
    playing_ = false;
    playedMarks_ = nullptr;
    nextPlayed_.reset();
    pausedAt_.reset();
    playedDown_ = false;
    if (wasDown && keyingOut_.isOn()) keyTransmitter(false);
}

void KeyInputMenu::keyingOutDue() {
    if (!keyingOut_.isOn()) return;
    if (!keyPlayedMarks(now_()) || !keyingOut_.advance(now_())) {
        keyingOutLost();
        return;
    }
    scheduleKeyingOut();
}

void KeyInputMenu::scheduleKeyingOut() {
    std::optional<KeyTime> due = keyingOut_.nextDue();
    if (nextPlayed_ && !pausedAt_) due = due ? std::min(*due, nextPlayed_->at) : nextPlayed_->at;
    if (!due) {
        keyingOutTimer_.stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(*due - now_(), KeyTime::zero()));
    keyingOutTimer_.start(int(wait.count()));
}

void KeyInputMenu::keyingOutLost() {
    keyingOutTimer_.stop();
    playedMarks_ = nullptr;
    nextPlayed_.reset();
    pausedAt_.reset();
    playedDown_ = false;
    KeyingOutSettings settings = KeyingOutSettings::read(host_.settings());
    settings.on = false;
    applyKeyingOut(settings);
    host_.services().messages->inform(
        host_.window(), text("KeyOutLost", "The serial port %1 that keys the transmitter has gone: keying the transmitter is off.").arg(settings.port),
        ui::MsgIcon::Warning);
}

}  // namespace keyer
