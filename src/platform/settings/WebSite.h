#pragma once

#include <QString>

class SettingsStore;

// The maker's web site, the base of every web link of the program.
namespace web {

// True for an http or https address with a host: the only addresses the program hands to the
// desktop (a file, a program or a script address would be run or shown by it).
bool isWebAddress(const QString& url);

// The setting "website" of section "options", without trailing slashes; the default site when
// nothing is stored or what is stored is no web address.
QString storedSite(const SettingsStore& settings);

}  // namespace web
