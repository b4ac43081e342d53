#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace keyer {

struct MidiNote {
    int note;  // 0 to 127
    bool on;   // note-on with a velocity above 0; off: note-off, or note-on with velocity 0
};

// Where a MIDI key's notes come from: the program's own port of the ALSA sequencer, connected
// from the source the user chose; a test sends the notes itself.
class MidiInput {
public:
    virtual ~MidiInput() = default;
    // Opens the program's port and connects `source` to it ("client:port", as the sources list
    // them; empty: the port waits for a connection made elsewhere). Nothing when open, else why not.
    virtual std::optional<QString> open(const QString& source) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // A descriptor that is readable when notes arrive; -1 when there is none to watch.
    virtual int readableDescriptor() const = 0;
    // The notes that arrived since the last call; nothing once the source has gone.
    virtual std::optional<std::vector<MidiNote>> take() = 0;
    // The sources a key may be connected from, "client:port name".
    virtual QStringList sources() = 0;
};

// The ALSA sequencer.
std::unique_ptr<MidiInput> alsaMidiInput();

// Which note closes which contact.
struct MidiWiring {
    int straightKeyNote = 60;
    int dotPaddleNote = 60;
    int dashPaddleNote = 62;
    friend bool operator==(const MidiWiring&, const MidiWiring&) = default;
};

}  // namespace keyer
