#include "mainwin/CommandLineSwitches.h"

#include "platform/Version.h"

#include <QStringList>

namespace switches {

QString helpTitle() { return QStringLiteral("Tappograph %1.%2").arg(version::Major).arg(version::Minor); }

QString helpText() {
    return QStringList{
        QStringLiteral("Good command line switches:"),
        QStringLiteral("/reset - reset settings"),
        QStringLiteral("/sellang - change UI language"),
        QStringLiteral("/dicman - launch the Tappograph dictionary manager"),
        QStringLiteral("/fixdic - reset dictionary settings to the fail-safe values"),
    }
        .join(QStringLiteral("\n"));
}

}  // namespace switches
