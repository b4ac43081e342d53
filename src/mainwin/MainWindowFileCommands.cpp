// Closing the window: unsaved changes asked about first, the window's place kept.
#include "mainwin/MainWindow.h"
#include "mainwin/FileCommands.h"
#include "mainwin/Recovery.h"

#include "mainwin/WindowPlace.h"

#include <QCloseEvent>

void MainWindow::closeEvent(QCloseEvent* event) {
    if (fileCommands_->askToSave()) {
        event->ignore();
        return;
    }
    event->accept();
    windowplace::keepPlace(*this, settings_);
    recovery_->dropCopy();
    QMainWindow::closeEvent(event);
    Q_EMIT closed();
}
