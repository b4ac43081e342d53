#include "keyer/inputs/KeyInputSettings.h"

#include "keyer/KeyerSettingsKeys.h"
#include "platform/settings/SettingsStore.h"

namespace keyer {
namespace {

namespace ik = inputkeys;
const QString& Section = settingskeys::Section;

bool is(const QString& stored, const QString& value) { return stored.trimmed().compare(value, Qt::CaseInsensitive) == 0; }

const std::pair<KeyDevice, QString> DeviceNames[] = {
    {KeyDevice::Window, QStringLiteral("window")}, {KeyDevice::Serial, QStringLiteral("serial")}, {KeyDevice::Midi, QStringLiteral("midi")}};
const std::pair<ModemLine, QString> LineNames[] = {{ModemLine::None, QStringLiteral("none")},
                                                   {ModemLine::Cts, QStringLiteral("CTS")},
                                                   {ModemLine::Dsr, QStringLiteral("DSR")},
                                                   {ModemLine::Dcd, QStringLiteral("DCD")}};

template <typename Value, std::size_t N>
Value named(const std::pair<Value, QString> (&names)[N], const QString& stored, Value byDefault) {
    for (const auto& [value, name] : names) {
        if (is(stored, name)) return value;
    }
    return byDefault;
}

template <typename Value, std::size_t N>
QString nameOf(const std::pair<Value, QString> (&names)[N], Value value) {
    for (const auto& [known, name] : names) {
        if (known == value) return name;
    }
    return names[0].second;
}

ModemLine readLine(const SettingsStore& store, const QString& key, ModemLine byDefault) {
    return named(LineNames, store.read(Section, key, nameOf(LineNames, byDefault)), byDefault);
}

int readNote(const SettingsStore& store, const QString& key, int byDefault) {
    bool number = false;
    const int note = store.read(Section, key, QString::number(byDefault)).trimmed().toInt(&number);
    return number && note >= 0 && note <= 127 ? note : byDefault;
}

}  // namespace

KeyInputSettings KeyInputSettings::read(const SettingsStore& store) {
    KeyInputSettings s;
    s.device = named(DeviceNames, store.read(Section, ik::Device, QStringLiteral("window")), KeyDevice::Window);
    s.serialPort = store.read(Section, ik::SerialPort, QString()).trimmed();
    s.serial.straightKey = readLine(store, ik::SerialKeyLine, s.serial.straightKey);
    s.serial.dotPaddle = readLine(store, ik::SerialDotLine, s.serial.dotPaddle);
    s.serial.dashPaddle = readLine(store, ik::SerialDashLine, s.serial.dashPaddle);
    s.midiSource = store.read(Section, ik::MidiSource, QString()).trimmed();
    s.midi.straightKeyNote = readNote(store, ik::MidiKeyNote, s.midi.straightKeyNote);
    s.midi.dotPaddleNote = readNote(store, ik::MidiDotNote, s.midi.dotPaddleNote);
    s.midi.dashPaddleNote = readNote(store, ik::MidiDashNote, s.midi.dashPaddleNote);
    return s;
}

bool KeyInputSettings::write(SettingsStore& store) const {
    return store.write(Section, ik::Device, nameOf(DeviceNames, device)) && store.write(Section, ik::SerialPort, serialPort) &&
           store.write(Section, ik::SerialKeyLine, nameOf(LineNames, serial.straightKey)) &&
           store.write(Section, ik::SerialDotLine, nameOf(LineNames, serial.dotPaddle)) &&
           store.write(Section, ik::SerialDashLine, nameOf(LineNames, serial.dashPaddle)) &&
           store.write(Section, ik::MidiSource, midiSource) &&
           store.write(Section, ik::MidiKeyNote, QString::number(midi.straightKeyNote)) &&
           store.write(Section, ik::MidiDotNote, QString::number(midi.dotPaddleNote)) &&
           store.write(Section, ik::MidiDashNote, QString::number(midi.dashPaddleNote));
}

}  // namespace keyer
