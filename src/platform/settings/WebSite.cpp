/*
 * Reads the stored site setting, strips it, and falls back to the built-in default unless the
 * result passes the web address check.
 */
#include "platform/settings/WebSite.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QUrl>

namespace web {
namespace {

QString withoutTrailingSlashes(QString address) {
    while (address.endsWith(u'/')) address.chop(1);
    return address;
}

}  // namespace

bool isWebAddress(const QString& url) {
    // Strict parsing makes a malformed address invalid instead of having QUrl repair it.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();  // QUrl gives it in lower case
    return parsed.isValid() && (scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty();
}

QString storedSite(const SettingsStore& settings) {
    // Blanks are trimmed first, since one after the last slash would hide that slash from the
    // stripping.
    const QString site =
        withoutTrailingSlashes(settings.read(keys::section::Options, keys::WebSite, keys::DefaultWebSite).trimmed());
    return isWebAddress(site) ? site : withoutTrailingSlashes(keys::DefaultWebSite);
}

}  // namespace web
