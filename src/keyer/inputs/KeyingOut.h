#pragma once

#include "keyer/KeyTime.h"
#include "keyer/inputs/ModemLines.h"

#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class SettingsStore;

namespace keyer {

// A serial port's output lines.
enum class OutputLine { None, Dtr, Rts };

// Keying a transmitter (or another program) on a serial port's DTR or RTS, off unless chosen.
// The push-to-talk line, when there is one, goes on `leadMs` before the first mark and off
// `tailMs` after the last; every mark is keyed `leadMs` after the key went down, so the marks
// keep their lengths.
struct KeyingOutSettings {
    static constexpr int MaxLeadMs = 1000;
    static constexpr int MaxTailMs = 5000;
    bool on = false;
    QString port;
    OutputLine keyLine = OutputLine::Dtr;
    OutputLine pttLine = OutputLine::None;
    int leadMs = 0;
    int tailMs = 300;

    static KeyingOutSettings read(const SettingsStore& store);
    bool write(SettingsStore& store) const;
    friend bool operator==(const KeyingOutSettings&, const KeyingOutSettings&) = default;
};

namespace keyoutkeys {
inline const QString On = QStringLiteral("KeyOut");            // "1" or "0" (the default)
inline const QString Port = QStringLiteral("KeyOutPort");
inline const QString KeyLine = QStringLiteral("KeyOutLine");   // "DTR" (the default) or "RTS"
inline const QString PttLine = QStringLiteral("KeyOutPtt");    // "none" (the default), "DTR" or "RTS"
inline const QString LeadMs = QStringLiteral("KeyOutLeadMs");  // 0 to 1000, default 0
inline const QString TailMs = QStringLiteral("KeyOutTailMs");  // 0 to 5000, default 300
}  // namespace keyoutkeys

// The output lines as they are to be.
struct OutputLevels {
    bool key = false;
    bool ptt = false;
    friend bool operator==(const OutputLevels&, const OutputLevels&) = default;
};

// When the outputs change for a key going down and up: key() at the times the key moved,
// advance() whenever nextDue() comes; what changed by then comes back, in order.
class KeyingOutSchedule {
public:
    void setTiming(KeyTime lead, KeyTime tail);
    void key(bool down, KeyTime at);
    struct Change {
        KeyTime at;
        OutputLevels levels;
        friend bool operator==(const Change&, const Change&) = default;
    };
    std::vector<Change> advance(KeyTime now);
    std::optional<KeyTime> nextDue() const;
    // Both outputs off at once (the keying was switched off or the port went away).
    void reset();
    OutputLevels levels() const { return levels_; }

private:
    KeyTime lead_{0};
    KeyTime tail_{300'000};
    std::deque<std::pair<KeyTime, bool>> marks_;  // key moves due, with their times on the line
    std::optional<KeyTime> pttOffAt_;
    OutputLevels levels_;
    bool keyDown_ = false;  // as last given
};

// Keys the lines of a port as the schedule says; the caller runs advance() at nextDue().
class KeyingOut {
public:
    explicit KeyingOut(std::unique_ptr<ModemLines> lines) : own_(std::move(lines)) {}
    // Opens the port (both lines off) when `settings` are on; nothing, or why it cannot be opened.
    // `shared`: the port already open for a key on it, keyed through its lines and left open.
    std::optional<QString> use(const KeyingOutSettings& settings, ModemLines* shared = nullptr);
    bool isOn() const { return on_; }
    const KeyingOutSettings& settings() const { return settings_; }

    // False when the port has gone: keying out is then off.
    bool key(bool down, KeyTime at);
    // Sets the lines due by `now`. False when the port has gone: keying out is then off.
    bool advance(KeyTime now);
    std::optional<KeyTime> nextDue() const { return on_ ? schedule_.nextDue() : std::nullopt; }
    // Both lines off and the port closed.
    void stop();

private:
    bool write(OutputLevels levels);

    std::unique_ptr<ModemLines> own_;
    ModemLines* lines_ = nullptr;  // own_ or the shared lines, while on
    KeyingOutSettings settings_;
    KeyingOutSchedule schedule_;
    bool on_ = false;
};

}  // namespace keyer
