#pragma once

#include <QString>

class SettingsStore;

// The dictionary catalogue page on the maker's web site, where dictionaries can be downloaded.
namespace diccatalogue {

inline const QString CataloguePath = QStringLiteral("/tonebook_dics/index.php?tappograph=1");

// The web site from "options" / "WebSite" (web::storedSite: the default site for an address
// that is no web address) followed by the catalogue's path and query. A "/" at the end of the
// stored address is dropped, so the path follows it once.
QString catalogueAddress(const SettingsStore& store);

}  // namespace diccatalogue
