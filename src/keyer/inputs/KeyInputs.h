#pragma once

#include "keyer/inputs/KeyInputSettings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QSocketNotifier;

namespace keyer {

// The key on a serial port or a MIDI key, read whatever window has the focus: a serial key's lines
// every millisecond, a MIDI key's notes as they arrive. Each contact's moves come out as
// contact(); a device that goes away lets its contacts up first and then says lost().
class KeyInputs : public QObject {
    Q_OBJECT
public:
    KeyInputs(std::unique_ptr<ModemLines> serialLines, std::unique_ptr<MidiInput> midi, QObject* parent = nullptr);
    ~KeyInputs() override;
    // The machine's serial ports and ALSA sequencer.
    static std::unique_ptr<KeyInputs> real(QObject* parent = nullptr);

    // Opens the chosen device and closes the other. Nothing when it is open, or why not (the
    // window alone keys then: device() is Window).
    std::optional<QString> use(const KeyInputSettings& settings);
    KeyDevice device() const { return device_; }
    // The sources a MIDI key may be connected from.
    QStringList midiSources() { return midi_->sources(); }

    // The serial key's lines while its port `port` is open, for keying out on the same port.
    ModemLines* openSerialLines(const QString& port);

    // What the timer and the descriptor's notifier call.
    void pollSerial();
    void readMidi();

signals:
    void contact(keyer::KeyContact contact, bool down);
    // The device went away (unplugged): the window alone keys now.
    void lost(keyer::KeyDevice device);

private:
    void closeAll();
    void emitAll(const std::vector<ContactEvent>& events);
    void deviceLost(KeyDevice device);

    SerialKey serial_;
    QString serialPort_;
    std::unique_ptr<MidiInput> midi_;
    MidiWiring midiWiring_;
    bool midiDown_[3] = {};
    KeyDevice device_ = KeyDevice::Window;
    QTimer poll_;
    QSocketNotifier* midiReadable_ = nullptr;
};

}  // namespace keyer
