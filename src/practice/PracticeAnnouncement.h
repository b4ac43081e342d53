#pragma once

#include "platform/settings/SettingsKeys.h"
#include "platform/ui/Announcement.h"
#include "platform/ui/WindowHost.h"

// What the practice windows write by themselves (a score, the end of a run, a problem, the figures
// of a keyed run) is told to screen readers line by line, unless View > Announce New Text is off.
namespace practice {

inline void announceLines(ui::WindowHost& host, QObject* target, const QString& text) {
    if (host.settings().read(keys::section::Options, keys::AnnounceText, keys::DefaultAnnounceText) == QStringLiteral("0"))
        return;
    for (const QString& line : ui::spokenLines(text)) ui::announce(target, 0, line);
}

}  // namespace practice
