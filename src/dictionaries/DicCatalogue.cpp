/*
 * Builds the catalogue address by appending CataloguePath to the stored site.
 */
#include "dictionaries/DicCatalogue.h"

#include "platform/settings/WebSite.h"

namespace diccatalogue {

QString CatalogueAddress(const SettingsStore& store) { return web::storedSite(store) + CataloguePath; }

}  // namespace diccatalogue
