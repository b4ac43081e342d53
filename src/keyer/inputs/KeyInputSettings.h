#pragma once

#include "keyer/inputs/MidiInput.h"
#include "keyer/inputs/SerialKey.h"

#include <QString>

class SettingsStore;

namespace keyer {

// What keys besides the window's key button: nothing else (the keyboard and the mouse on the
// button), a key on a serial port's modem lines, or a MIDI key. The keyboard and the mouse key
// with each of them.
enum class KeyDevice { Window, Serial, Midi };

// The key inputs' stored choices, in section "options" beside the keyer's.
struct KeyInputSettings {
    KeyDevice device = KeyDevice::Window;
    QString serialPort;  // "/dev/ttyUSB0"
    SerialWiring serial;
    QString midiSource;  // "client:port name"; empty: connected elsewhere
    MidiWiring midi;

    // What the store holds; a value missing or not one of those written gives the default.
    static KeyInputSettings read(const SettingsStore& store);
    // False, with the store's error() set, at the first that could not be written.
    bool write(SettingsStore& store) const;
    friend bool operator==(const KeyInputSettings&, const KeyInputSettings&) = default;
};

namespace inputkeys {
inline const QString Device = QStringLiteral("KeyDevice");  // "window", "serial" or "midi"
inline const QString SerialPort = QStringLiteral("SerialKeyPort");
inline const QString SerialKeyLine = QStringLiteral("SerialKeyLine");  // "CTS", "DSR", "DCD" or "none"
inline const QString SerialDotLine = QStringLiteral("SerialDotLine");
inline const QString SerialDashLine = QStringLiteral("SerialDashLine");
inline const QString MidiSource = QStringLiteral("MidiKeySource");
inline const QString MidiKeyNote = QStringLiteral("MidiKeyNote");  // 0 to 127
inline const QString MidiDotNote = QStringLiteral("MidiDotNote");
inline const QString MidiDashNote = QStringLiteral("MidiDashNote");
}  // namespace inputkeys

}  // namespace keyer
