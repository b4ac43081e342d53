#include "about/WebLinks.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/Version.h"
#include "platform/ui/WindowHost.h"
#include "platform/settings/SettingsStore.h"

namespace weblinks {

QString webSite(const SettingsStore& settings) {
    QString base = settings.read(keys::section::Options, keys::WebSite, keys::DefaultWebSite).trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    return base;
}

QString programPage(const SettingsStore& settings) {
    return webSite(settings) + QStringLiteral("/apps/tappograph.php?v=%1%2").arg(version::Major).arg(version::Minor);
}

QString forumTopic(const SettingsStore& settings) {
    return webSite(settings) + QStringLiteral("/phpBB3/viewtopic.php?f=4&t=75");
}

void open(ui::WindowHost& host, const QString& url) { host.services().shell->openUrl(url); }

}  // namespace weblinks
