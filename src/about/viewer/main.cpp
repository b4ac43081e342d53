// The help viewer: shows the pages of the help archive named by its first argument, at the page
// named by the second one. While a viewer runs, a second one hands both over to it and ends.
#include "HelpInstance.h"
#include "HelpViewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString path = arguments.value(1).isEmpty() ? QString() : QFileInfo(arguments.value(1)).absoluteFilePath();
    const QString page = arguments.value(2);
    if (!path.isEmpty() && helpinstance::handOver(path, page)) return 0;

    const bool russian = HelpViewer::isRussian(path);
    HelpArchive archive = HelpArchive::read(path);
    if (path.isEmpty() || !archive.error.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Tappograph"),
                              (russian ? QStringLiteral("Не удалось открыть справку ") : QStringLiteral("Cannot open the help file "))
                                  + path + QStringLiteral("\n") + archive.error);
        return 1;
    }
    HelpViewer viewer(std::move(archive), path);
    viewer.showPage(page);
    HelpServer server(viewer);
    server.listen();
    viewer.show();
    return app.exec();
}
