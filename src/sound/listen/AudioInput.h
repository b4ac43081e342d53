#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class SettingsStore;

// Live sound coming into the program: a microphone, a line input, or the monitor of whatever
// the sound server plays.
namespace listen {

// An input the machine offers, as the sound system names it.
struct InputDevice {
    QByteArray id;        // stable between runs (what the settings keep)
    QString description;  // what the user reads
    bool isDefault = false;
};

// The audio-input seam: the one place where samples come into the program from a sound device.
// The program uses the Qt Multimedia implementation (qtAudioInputFactory); tests feed scripted
// samples through a double of their own.
class AudioInput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts reading; false, with errorString(), when the device cannot be opened.
    virtual bool start() = 0;
    // Stops reading; no more samples come after it returns.
    virtual void stop() = 0;
    // Samples a second, as the device delivers them (valid once started).
    virtual double sampleRate() const = 0;
    // What the device is, for messages.
    virtual QString description() const = 0;
    virtual QString errorString() const = 0;

signals:
    // Samples read, mono, full scale ±1, in blocks of whatever size the device hands over.
    void samplesRead(std::span<const float> samples);
    // The device stopped by itself (unplugged, gone from the sound server, an error): no more
    // samples come; errorString() says why.
    void failed();
};

// Makes the input for a device (nothing: the system's default input).
using AudioInputFactory = std::function<std::unique_ptr<AudioInput>(const std::optional<InputDevice>& device)>;

// Qt Multimedia: QAudioSource on the device.
AudioInputFactory qtAudioInputFactory();
// The inputs Qt Multimedia lists now.
std::vector<InputDevice> inputDevices();

// The device a user named: by its id or its description, exactly, else ignoring case; nothing
// when none fits.
std::optional<InputDevice> findInputDevice(const QString& name, const std::vector<InputDevice>& devices);
// The input chosen in Sound Options: its id, empty for the system's default.
QByteArray storedInputDevice(const SettingsStore& store);
// False, with the store's error, when the store could not be written.
bool storeInputDevice(SettingsStore& store, const QByteArray& id);

// Sound > All Signals, kept between runs (off when never set).
bool storedAllSignals(const SettingsStore& store);
bool storeAllSignals(SettingsStore& store, bool on);

// The devices one to a line ("description (id)", the default marked), for messages and lists.
QString deviceList(const std::vector<InputDevice>& devices);

}  // namespace listen
