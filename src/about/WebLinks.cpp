#include "about/WebLinks.h"

#include "platform/Version.h"
#include "platform/ui/OpenLink.h"
#include "platform/ui/WindowHost.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/WebSite.h"

namespace weblinks {

QString webSite(const SettingsStore& settings) { return web::storedSite(settings); }

QString programPage(const SettingsStore& settings) {
    return webSite(settings) + QStringLiteral("/apps/tappograph.php?v=%1%2").arg(version::Major).arg(version::Minor);
}

QString forumTopic(const SettingsStore& settings) {
    return webSite(settings) + QStringLiteral("/phpBB3/viewtopic.php?f=4&t=75");
}

void open(ui::WindowHost& host, const QString& url, QWidget* parent) {
    if (web::isWebAddress(url)) ui::openLink(host, parent, url);
}

}  // namespace weblinks
