/*
 * Builds the command line string and sets the names, version and icon that Qt holds for the whole
 * application.
 */
#include "mainwin/Application.h"

#include "about/ProgramIcon.h"

#include <QApplication>
#include <QStringList>

namespace application {

// {"tappograph", "/dicman"} gives "/dicman"; a list with only the program's name gives an empty
// string. Spaces inside an argument are not quoted.
QString commandLine(const QStringList& arguments) { return arguments.mid(1).join(u' '); }

QString commandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return commandLine(arguments);
}

void setIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Tappograph"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAPPOGRAPH_VERSION_STRING));
}

void setWindowIdentity() {
    QApplication::setWindowIcon(about::programIcon());
    QGuiApplication::setDesktopFileName(DesktopFileName);
}

}  // namespace application
