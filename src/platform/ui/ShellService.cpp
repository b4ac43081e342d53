/*
 * Passes web pages and program starts on to Qt and hands back its success flags.
 */
#include "platform/ui/ShellService.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace ui {

bool QtShellService::openUrl(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

bool QtShellService::startProgram(const QString& program, const QStringList& arguments) {
    // Detached, so the started program does not end with this one.
    return QProcess::startDetached(program, arguments);
}

}  // namespace ui
