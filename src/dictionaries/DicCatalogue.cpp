#include "dictionaries/DicCatalogue.h"

#include "platform/settings/WebSite.h"

namespace diccatalogue {

QString catalogueAddress(const SettingsStore& store) { return web::storedSite(store) + CataloguePath; }

}  // namespace diccatalogue
