#pragma once

#include <QString>

class QWidget;

namespace ui {
class WindowHost;
}

// Help: the viewer in the Help folder of the program folder, started with the help archive of
// the interface language, or the Russian one when that is missing.
namespace help {

// The viewer's file name (7html, or 7html.exe on Windows).
QString viewerName();
QString helpFolder(const QString& programFolder);
// The archive of language `code` in `folder` ("TappographHelp" + code + ".7z"). Its name is
// matched without regard to letter case, as on the program's first platform, so "ru" finds
// TappographHelpRu.7z. Empty when there is none.
QString archiveFor(const QString& folder, const QString& code);

// The F1 command: starts the viewer with the archive and the page to show (a page of the
// archive, "find.html" or "dictionaries.html#editor"; empty: its contents), or reports the
// missing files (texts "NoHelp3" and "NoHelp1" of section "frmMain") over `parent`, the main
// window when null. A viewer that is open already shows the page instead of a second one.
void launchHelp(ui::WindowHost& host, const QString& page = {}, QWidget* parent = nullptr);

}  // namespace help
