#include "keyer/inputs/KeyInputs.h"

#include <QSignalBlocker>
#include <QSocketNotifier>

namespace keyer {
namespace {

int noteOf(const MidiWiring& wiring, KeyContact contact) {
    switch (contact) {
    case KeyContact::StraightKey: return wiring.straightKeyNote;
    case KeyContact::DotPaddle: return wiring.dotPaddleNote;
    case KeyContact::DashPaddle: return wiring.dashPaddleNote;
    }
    return -1;
}

}  // namespace

KeyInputs::KeyInputs(std::unique_ptr<ModemLines> serialLines, std::unique_ptr<MidiInput> midi, QObject* parent)
    : QObject(parent), serial_(std::move(serialLines)), midi_(std::move(midi)) {
    poll_.setInterval(1);
    poll_.setTimerType(Qt::PreciseTimer);
    connect(&poll_, &QTimer::timeout, this, &KeyInputs::pollSerial);
}

// Going, the inputs close without telling anyone: what listened to them may be going too.
KeyInputs::~KeyInputs() {
    const QSignalBlocker quiet(this);
    closeAll();
}

std::unique_ptr<KeyInputs> KeyInputs::real(QObject* parent) {
    return std::make_unique<KeyInputs>(serialPortLines(), alsaMidiInput(), parent);
}

void KeyInputs::closeAll() {
    poll_.stop();
    emitAll(serial_.close());
    delete midiReadable_;
    midiReadable_ = nullptr;
    for (const KeyContact contact : AllContacts) {
        if (midiDown_[int(contact)]) emit this->contact(contact, false);
        midiDown_[int(contact)] = false;
    }
    midi_->close();
    device_ = KeyDevice::Window;
}

std::optional<QString> KeyInputs::use(const KeyInputSettings& settings) {
    closeAll();
    switch (settings.device) {
    case KeyDevice::Window:
        return std::nullopt;
    case KeyDevice::Serial:
        if (std::optional<QString> failed = serial_.open(settings.serialPort, settings.serial)) return failed;
        poll_.start();
        serialPort_ = settings.serialPort;
        break;
    case KeyDevice::Midi:
        if (std::optional<QString> failed = midi_->open(settings.midiSource)) return failed;
        midiWiring_ = settings.midi;
        if (const int descriptor = midi_->readableDescriptor(); descriptor >= 0) {
            midiReadable_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
            connect(midiReadable_, &QSocketNotifier::activated, this, &KeyInputs::readMidi);
        }
        break;
    }
    device_ = settings.device;
    return std::nullopt;
}

ModemLines* KeyInputs::openSerialLines(const QString& port) {
    if (device_ != KeyDevice::Serial || !serial_.isOpen() || port != serialPort_) return nullptr;
    return &serial_.lines();
}

void KeyInputs::emitAll(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& event : events) emit contact(event.contact, event.down);
}

void KeyInputs::pollSerial() {
    if (device_ != KeyDevice::Serial) return;
    emitAll(serial_.poll());
    if (serial_.gone()) deviceLost(KeyDevice::Serial);
}

void KeyInputs::readMidi() {
    if (device_ != KeyDevice::Midi) return;
    const std::optional<std::vector<MidiNote>> notes = midi_->take();
    if (!notes) {
        deviceLost(KeyDevice::Midi);
        return;
    }
    for (const MidiNote& note : *notes) {
        for (const KeyContact contact : AllContacts) {
            if (noteOf(midiWiring_, contact) != note.note || midiDown_[int(contact)] == note.on) continue;
            midiDown_[int(contact)] = note.on;
            emit this->contact(contact, note.on);
        }
    }
}

void KeyInputs::deviceLost(KeyDevice device) {
    closeAll();
    emit lost(device);
}

}  // namespace keyer
