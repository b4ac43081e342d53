#include "dictionaries/DicCatalogue.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

namespace diccatalogue {

QString CatalogueAddress(const SettingsStore& store) {
    QString site = store.read(keys::section::Options, keys::WebSite, keys::DefaultWebSite).trimmed();
    while (site.endsWith(u'/')) site.chop(1);
    return site + CataloguePath;
}

}  // namespace diccatalogue
