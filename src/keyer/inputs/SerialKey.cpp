#include "keyer/inputs/SerialKey.h"

namespace keyer {

ModemLine SerialWiring::lineOf(KeyContact contact) const {
    switch (contact) {
    case KeyContact::StraightKey: return straightKey;
    case KeyContact::DotPaddle: return dotPaddle;
    case KeyContact::DashPaddle: return dashPaddle;
    }
    return ModemLine::None;
}

std::optional<QString> SerialKey::open(const QString& port, const SerialWiring& wiring) {
    close();
    gone_ = false;
    wiring_ = wiring;
    for (const KeyContact contact : AllContacts) armed_[index(contact)] = down_[index(contact)] = false;
    if (std::optional<QString> failed = lines_->open(port)) return failed;
    poll();  // arms the lines that are open now
    return std::nullopt;
}

std::vector<ContactEvent> SerialKey::close() {
    std::vector<ContactEvent> released = releaseAll();
    lines_->close();
    return released;
}

std::vector<ContactEvent> SerialKey::releaseAll() {
    std::vector<ContactEvent> events;
    for (const KeyContact contact : AllContacts) {
        if (down_[index(contact)]) events.push_back({contact, false});
        down_[index(contact)] = false;
    }
    return events;
}

std::vector<ContactEvent> SerialKey::poll() {
    if (!lines_->isOpen()) return {};
    const std::optional<LineLevels> levels = lines_->read();
    if (!levels) {
        gone_ = true;
        std::vector<ContactEvent> events = releaseAll();
        lines_->close();
        return events;
    }
    std::vector<ContactEvent> events;
    for (const KeyContact contact : AllContacts) {
        const ModemLine line = wiring_.lineOf(contact);
        if (line == ModemLine::None) continue;
        const bool closed = levels->level(line);
        const int i = index(contact);
        if (!armed_[i]) {
            armed_[i] = !closed;
            continue;
        }
        if (closed == down_[i]) continue;
        down_[i] = closed;
        events.push_back({contact, closed});
    }
    return events;
}

}  // namespace keyer
