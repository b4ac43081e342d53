#pragma once

#include <QString>

class QWidget;
class SettingsStore;
namespace ui {
class WindowHost;
}

// Pages on the maker's web site, whose base address (scheme and host) is the setting
// "website" of section "options".
namespace weblinks {

// The setting, without trailing slashes; the default site when it is no web address
// (web::storedSite).
QString webSite(const SettingsStore& settings);
// The program's page, with the major and minor version written together (2.1 gives v=21).
QString programPage(const SettingsStore& settings);
QString forumTopic(const SettingsStore& settings);

// Asks the desktop to open `url` when it is a web address; when it cannot, a message over
// `parent` (the main window when none) shows the address for the user to copy.
void open(ui::WindowHost& host, const QString& url, QWidget* parent = nullptr);

}  // namespace weblinks
