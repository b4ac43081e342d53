// The help viewer: shows the pages of the help archive named by its one argument.
#include "HelpViewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString path = arguments.value(1);
    const bool russian = QFileInfo(path).completeBaseName().endsWith(QStringLiteral("ru"), Qt::CaseInsensitive);
    HelpArchive archive = HelpArchive::read(path);
    if (path.isEmpty() || !archive.error.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Tappograph"),
                              (russian ? QStringLiteral("Не удалось открыть справку ") : QStringLiteral("Cannot open the help file "))
                                  + path + QStringLiteral("\n") + archive.error);
        return 1;
    }
    HelpViewer viewer(std::move(archive), russian);
    viewer.show();
    return app.exec();
}
