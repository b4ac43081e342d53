/*
 * Starts the program in one of two ways. The raw arguments are first joined into a command line,
 * and if its switches need no window, the answer goes to the standard streams under a
 * QCoreApplication. Otherwise a QApplication is built and MainWindow decides from the command line
 * whether to quit, fail or show itself. The two paths never meet, because Qt allows one
 * application object at a time.
 */
#include "mainwin/Application.h"
#include "mainwin/MainWindow.h"
#include "mainwin/TerminalSwitches.h"
#include "platform/settings/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

namespace {

// The switches that need no window, before any window system is reached: they work in a
// terminal without a display.
int runInTerminal(int argc, char** argv, const QString& commandLine) {
    QCoreApplication app(argc, argv);
    application::setIdentity();
    SettingsStore settings;
    const switches::TerminalResult result =
        switches::runInTerminal(commandLine, QCoreApplication::applicationDirPath(), settings);
    std::fputs(result.output.toLocal8Bit().constData(), stdout);
    std::fputs(result.errors.toLocal8Bit().constData(), stderr);
    return result.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
    if (const QString commandLine = application::commandLine(argc, argv);
        switches::runsInTerminal(commandLine, switches::screen())) {
        return runInTerminal(argc, argv, commandLine);
    }

    QApplication app(argc, argv);
    application::setIdentity();
    application::setWindowIdentity();
    const QString commandLine = application::commandLine(QApplication::arguments());

    MainWindow window(QApplication::applicationDirPath(), ui::Services::real(), sound::qtAudioOutputFactory());
    switch (window.start(commandLine)) {
    case MainWindow::StartOutcome::Quit:
        return 0;
    case MainWindow::StartOutcome::Failed:
        return 1;
    case MainWindow::StartOutcome::Show:
        break;
    }
    // The event loop ends on the window's closed signal instead of Qt's own rule, so hiding or
    // closing the last visible window does not quit by itself.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &MainWindow::closed, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
