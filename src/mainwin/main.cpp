#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tappograph"));
    QApplication::setApplicationVersion(QStringLiteral(TAPPOGRAPH_VERSION_STRING));
    // The main window arrives with the two panes; until then the program opens an empty one.
    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("Tappograph"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
