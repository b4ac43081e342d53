#include "keyer/inputs/KeyInputMenu.h"

#include "keyer/inputs/KeyInputDialog.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/WindowHost.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace keyer {

KeyInputMenu::KeyInputMenu(ui::WindowHost& host, QMenu* keyMenu, std::unique_ptr<KeyInputs> inputs)
    : QObject(keyMenu), host_(host), inputs_(inputs ? std::move(inputs) : KeyInputs::real()) {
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
    QAction* settings = menu->addAction(QStringLiteral("&Настройки датчика..."));
    settings->setObjectName(QStringLiteral("mnuKeyInputSettings"));
    connect(settings, &QAction::triggered, this, &KeyInputMenu::openSettings);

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
    const QString message = device == KeyDevice::Serial
                                ? text("SerialKeyLost", "The serial port %1 of the key has gone.").arg(settings.serialPort)
                                : text("MidiKeyLost", "The MIDI key %1 has gone.").arg(settings.midiSource);
    host_.services().messages->inform(host_.window(), message + u' ' + text("KeyInputBackToWindow", "The keyboard and the mouse key."),
                                      ui::MsgIcon::Warning);
}

}  // namespace keyer
