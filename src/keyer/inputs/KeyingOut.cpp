#include "keyer/inputs/KeyingOut.h"

#include "keyer/KeyerSettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>

namespace keyer {
namespace {

namespace ok = keyoutkeys;
const QString& Section = settingskeys::Section;

const std::pair<OutputLine, QString> LineNames[] = {
    {OutputLine::None, QStringLiteral("none")}, {OutputLine::Dtr, QStringLiteral("DTR")}, {OutputLine::Rts, QStringLiteral("RTS")}};

bool is(const QString& stored, const QString& value) { return stored.trimmed().compare(value, Qt::CaseInsensitive) == 0; }

OutputLine lineNamed(const QString& stored, OutputLine byDefault) {
    for (const auto& [line, name] : LineNames) {
        if (is(stored, name)) return line;
    }
    return byDefault;
}

QString nameOf(OutputLine line) {
    for (const auto& [known, name] : LineNames) {
        if (known == line) return name;
    }
    return LineNames[0].second;
}

int readMs(const SettingsStore& store, const QString& key, int byDefault, int most) {
    bool number = false;
    const int ms = store.read(Section, key, QString::number(byDefault)).trimmed().toInt(&number);
    return number && ms >= 0 && ms <= most ? ms : byDefault;
}

}  // namespace

KeyingOutSettings KeyingOutSettings::read(const SettingsStore& store) {
    KeyingOutSettings s;
    s.on = is(store.read(Section, ok::On, QStringLiteral("0")), QStringLiteral("1"));
    s.port = store.read(Section, ok::Port, QString()).trimmed();
    s.keyLine = lineNamed(store.read(Section, ok::KeyLine, nameOf(s.keyLine)), s.keyLine);
    if (s.keyLine == OutputLine::None) s.keyLine = OutputLine::Dtr;
    s.pttLine = lineNamed(store.read(Section, ok::PttLine, nameOf(s.pttLine)), s.pttLine);
    if (s.pttLine == s.keyLine) s.pttLine = OutputLine::None;
    s.leadMs = readMs(store, ok::LeadMs, s.leadMs, MaxLeadMs);
    s.tailMs = readMs(store, ok::TailMs, s.tailMs, MaxTailMs);
    return s;
}

bool KeyingOutSettings::write(SettingsStore& store) const {
    return store.write(Section, ok::On, on ? QStringLiteral("1") : QStringLiteral("0")) && store.write(Section, ok::Port, port) &&
           store.write(Section, ok::KeyLine, nameOf(keyLine)) && store.write(Section, ok::PttLine, nameOf(pttLine)) &&
           store.write(Section, ok::LeadMs, QString::number(leadMs)) && store.write(Section, ok::TailMs, QString::number(tailMs));
}

void KeyingOutSchedule::setTiming(KeyTime lead, KeyTime tail) {
    lead_ = std::max(lead, KeyTime::zero());
    tail_ = std::max(tail, KeyTime::zero());
}

void KeyingOutSchedule::key(bool down, KeyTime at) {
    if (down == keyDown_) return;
    keyDown_ = down;
    if (down) {
        pttOffAt_.reset();
        if (!levels_.ptt) levels_.ptt = true;  // at once: the lead runs from here
    }
    marks_.push_back({at + lead_, down});
}

std::vector<KeyingOutSchedule::Change> KeyingOutSchedule::advance(KeyTime now) {
    std::vector<Change> changes;
    while (true) {
        if (!marks_.empty() && marks_.front().first <= now) {
            const auto [at, down] = marks_.front();
            marks_.pop_front();
            levels_.key = down;
            if (!down && marks_.empty()) pttOffAt_ = at + tail_;
            changes.push_back({at, levels_});
        } else if (marks_.empty() && pttOffAt_ && *pttOffAt_ <= now) {
            levels_.ptt = false;
            changes.push_back({*pttOffAt_, levels_});
            pttOffAt_.reset();
        } else {
            break;
        }
    }
    return changes;
}

std::optional<KeyTime> KeyingOutSchedule::nextDue() const {
    if (!marks_.empty()) return marks_.front().first;
    return pttOffAt_;
}

void KeyingOutSchedule::reset() {
    marks_.clear();
    pttOffAt_.reset();
    levels_ = {};
    keyDown_ = false;
}

std::optional<QString> KeyingOut::use(const KeyingOutSettings& settings, ModemLines* shared) {
    stop();
    settings_ = settings;
    if (!settings.on) return std::nullopt;
    if (shared) {
        lines_ = shared;
        if (!lines_->setOutputs(false, false)) return QString();
    } else {
        if (std::optional<QString> failed = own_->open(settings.port)) return failed;
        lines_ = own_.get();
    }
    schedule_.setTiming(std::chrono::milliseconds(settings.leadMs), std::chrono::milliseconds(settings.tailMs));
    on_ = true;
    return std::nullopt;
}

bool KeyingOut::key(bool down, KeyTime at) {
    if (!on_) return true;
    const bool pttBefore = schedule_.levels().ptt;
    schedule_.key(down, at);
    if (schedule_.levels().ptt != pttBefore && !write(schedule_.levels())) {
        stop();
        return false;
    }
    return advance(at);
}

bool KeyingOut::advance(KeyTime now) {
    if (!on_) return true;
    for (const KeyingOutSchedule::Change& change : schedule_.advance(now)) {
        if (!write(change.levels)) {
            stop();
            return false;
        }
    }
    return true;
}

bool KeyingOut::write(OutputLevels levels) {
    const bool dtr = (settings_.keyLine == OutputLine::Dtr && levels.key) || (settings_.pttLine == OutputLine::Dtr && levels.ptt);
    const bool rts = (settings_.keyLine == OutputLine::Rts && levels.key) || (settings_.pttLine == OutputLine::Rts && levels.ptt);
    return lines_->setOutputs(dtr, rts);
}

void KeyingOut::stop() {
    if (on_) lines_->setOutputs(false, false);
    schedule_.reset();
    own_->close();
    lines_ = nullptr;
    on_ = false;
}

}  // namespace keyer
