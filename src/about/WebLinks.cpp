#include "about/WebLinks.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/Version.h"
#include "platform/ui/WindowHost.h"
#include "platform/settings/SettingsStore.h"

#include <QUrl>

namespace weblinks {
namespace {

QString withoutTrailingSlashes(QString address) {
    while (address.endsWith(u'/')) address.chop(1);
    return address;
}

}  // namespace

bool isWebAddress(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();  // QUrl gives it in lower case
    return parsed.isValid() && (scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty();
}

QString webSite(const SettingsStore& settings) {
    const QString base =
        withoutTrailingSlashes(settings.read(keys::section::Options, keys::WebSite, keys::DefaultWebSite).trimmed());
    return isWebAddress(base) ? base : withoutTrailingSlashes(keys::DefaultWebSite);
}

QString programPage(const SettingsStore& settings) {
    return webSite(settings) + QStringLiteral("/apps/tappograph.php?v=%1%2").arg(version::Major).arg(version::Minor);
}

QString forumTopic(const SettingsStore& settings) {
    return webSite(settings) + QStringLiteral("/phpBB3/viewtopic.php?f=4&t=75");
}

void open(ui::WindowHost& host, const QString& url) {
    if (isWebAddress(url)) host.services().shell->openUrl(url);
}

}  // namespace weblinks
