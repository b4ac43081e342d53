#pragma once

#include <QString>
#include <QStringList>

// What the program sets up before its first window: its name and version, the icon of every
// window, the desktop entry it belongs to.
namespace application {

// The menu entry's name, without ".desktop", which the desktop matches windows to.
inline const QString DesktopFileName = QStringLiteral("io.github.tappograph.Tappograph");

// The command line as one string, as the program has always taken it: the arguments after the
// program's name, joined by spaces. `arguments` starts with the program's name, as
// QCoreApplication::arguments() (which leaves out the options Qt takes, such as -platform).
QString commandLine(const QStringList& arguments);
// The same of main's own arguments, before an application object takes Qt's options out.
QString commandLine(int argc, char** argv);

// The program's name and version, for the application object of either kind.
void setIdentity();

// The program's icon for every window, and the desktop entry; needs the QApplication.
void setWindowIdentity();

}  // namespace application
