#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace keyer {

// The input lines of a serial port's modem control a key may be wired to.
enum class ModemLine { None, Cts, Dsr, Dcd };

struct LineLevels {
    bool cts = false;
    bool dsr = false;
    bool dcd = false;
    bool level(ModemLine line) const {
        switch (line) {
        case ModemLine::Cts: return cts;
        case ModemLine::Dsr: return dsr;
        case ModemLine::Dcd: return dcd;
        case ModemLine::None: break;
        }
        return false;
    }
};

// A serial port's modem lines: the inputs a key closes, and the two outputs (DTR, RTS) that key a
// transmitter. The program uses a serial port; a test drives the lines itself, since a
// pseudo-terminal has no modem lines to drive (its CTS, DSR and DCD cannot be set from the other
// side).
class ModemLines {
public:
    virtual ~ModemLines() = default;
    // Opens the port with both outputs off; the reason in the user's words when it cannot be
    // opened, nothing when it is open.
    virtual std::optional<QString> open(const QString& port) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The input lines now; nothing once the port has gone (unplugged) or cannot be read.
    virtual std::optional<LineLevels> read() = 0;
    // Sets the outputs; false once the port has gone.
    virtual bool setOutputs(bool dtr, bool rts) = 0;
};

// The machine's serial port, through Qt Serial Port.
std::unique_ptr<ModemLines> serialPortLines();

}  // namespace keyer
