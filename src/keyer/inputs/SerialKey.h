#pragma once

#include "keyer/inputs/KeyContacts.h"
#include "keyer/inputs/ModemLines.h"

#include <memory>
#include <optional>
#include <vector>

namespace keyer {

// Which modem line closes which contact; None for a contact not wired.
struct SerialWiring {
    ModemLine straightKey = ModemLine::Cts;
    ModemLine dotPaddle = ModemLine::Dsr;
    ModemLine dashPaddle = ModemLine::Cts;
    ModemLine lineOf(KeyContact contact) const;
    friend bool operator==(const SerialWiring&, const SerialWiring&) = default;
};

// A key on a serial port's modem lines, read each time poll() is called (every millisecond).
// A line already closed when the port opens keys nothing until it has opened once: a key left
// down, or a line an adapter holds, does not key down at the start. A port that goes away lets
// every contact up that it held down.
class SerialKey {
public:
    explicit SerialKey(std::unique_ptr<ModemLines> lines) : lines_(std::move(lines)) {}

    // Nothing when open, else why not.
    std::optional<QString> open(const QString& port, const SerialWiring& wiring);
    // Closes the port; the contacts it held come up.
    std::vector<ContactEvent> close();
    bool isOpen() const { return lines_->isOpen(); }
    // The contacts that moved since the last poll. When the port has gone, every contact held
    // comes up, the port is closed and gone() is true until it is opened again.
    std::vector<ContactEvent> poll();
    bool gone() const { return gone_; }
    ModemLines& lines() { return *lines_; }

private:
    static int index(KeyContact contact) { return int(contact); }
    std::vector<ContactEvent> releaseAll();

    std::unique_ptr<ModemLines> lines_;
    SerialWiring wiring_;
    bool armed_[3] = {};
    bool down_[3] = {};
    bool gone_ = false;
};

}  // namespace keyer
