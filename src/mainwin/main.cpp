#include "mainwin/MainWindow.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tappograph"));
    QApplication::setApplicationVersion(QStringLiteral(TAPPOGRAPH_VERSION_STRING));

    // The command line as one string, as the program has always taken it.
    const QString commandLine = QApplication::arguments().mid(1).join(u' ');

    MainWindow window(QApplication::applicationDirPath(), ui::Services::real(), sound::qtAudioOutputFactory());
    if (window.start(commandLine) == MainWindow::StartOutcome::Quit) return 0;
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &MainWindow::closed, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
