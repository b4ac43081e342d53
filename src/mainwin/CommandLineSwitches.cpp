/*
 * Recognises the help switches and supplies the title and text that describe them.
 */
#include "mainwin/CommandLineSwitches.h"

#include "platform/Version.h"

#include <QStringList>

namespace switches {

bool isHelp(const QString& commandLine) {
    // Compares the whole command line, so a help switch followed by another argument does not
    // match. Whatever helpEnds() accepts is accepted here too, so a caller that must tell the two
    // apart has to ask helpEnds() as well.
    return commandLine == Help || commandLine == HelpDash || helpEnds(commandLine);
}

bool helpEnds(const QString& commandLine) { return commandLine == HelpLong || commandLine == HelpShort; }

QString helpTitle() { return QStringLiteral("Tappograph %1.%2").arg(version::Major).arg(version::Minor); }

QString helpText() {
    return QStringList{
        QStringLiteral("Good command line switches:"),
        QStringLiteral("/reset - reset settings"),
        QStringLiteral("/sellang - change UI language"),
        QStringLiteral("/dicman - launch the Tappograph dictionary manager"),
        QStringLiteral("/fixdic - reset dictionary settings to the fail-safe values"),
        QStringLiteral("/? or --help - show these switches"),
        QStringLiteral("--version - show the version"),
    }
        .join(QStringLiteral("\n"));
}

}  // namespace switches
