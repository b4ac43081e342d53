/*
 * Finds the help viewer and an archive for the interface language below the program folder and
 * starts one with the other. LaunchHelp() tries the language's own archive, then the Russian one
 * with a notice first, and ends in an error message when the viewer or both archives are missing.
 */
#include "about/HelpLauncher.h"

#include "documents/DocumentFiles.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/WindowHost.h"

#include <QDir>

namespace help {

QString viewerName() {
#ifdef Q_OS_WIN
    return QStringLiteral("7html.exe");
#else
    return QStringLiteral("7html");
#endif
}

QString helpFolder(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("Help")); }

QString archiveFor(const QString& folder, const QString& code) {
    const QString wanted = QStringLiteral("TappographHelp") + code + QStringLiteral(".7z");
    const QDir dir(folder);
    // The folder is listed and compared name by name, because a direct lookup would miss a
    // different letter case on a case-sensitive file system. A missing folder gives an empty list
    // and so an empty result.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(name);
    }
    return {};
}

void LaunchHelp(ui::WindowHost& host) {
    const QString folder = helpFolder(host.programFolder());
    const QString viewer = QDir(folder).filePath(viewerName());
    ui::MessageService& messages = *host.services().messages;
    if (documents::IsFile(viewer)) {
        const QString code = host.settings().read(keys::section::Settings, keys::UIlanguage, keys::DefaultLanguage);
        const QString own = archiveFor(folder, code);
        if (!own.isEmpty() && documents::IsFile(own)) {
            host.services().shell->startProgram(viewer, {own});
            return;
        }
        const QString russian = archiveFor(folder, QStringLiteral("Ru"));
        if (!russian.isEmpty() && documents::IsFile(russian)) {
            messages.inform(host.window(), ui::textOrEmpty(host, QStringLiteral("NoHelp3"), QStringLiteral("frmMain")),
                            ui::MsgIcon::Information);
            host.services().shell->startProgram(viewer, {russian});
            return;
        }
    }
    // Reached without a viewer, or with neither archive; with code Ru both searches look for the
    // same name.
    messages.inform(host.window(), ui::textOrEmpty(host, QStringLiteral("NoHelp1"), QStringLiteral("frmMain")), ui::MsgIcon::Critical);
}

}  // namespace help
