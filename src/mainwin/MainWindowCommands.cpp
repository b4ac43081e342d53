// The menu commands that open the find, print, font and About windows, help and the web links.
#include "mainwin/MainWindow.h"

#include "about/HelpLauncher.h"
#include "about/WebLinks.h"
#include "about/AboutBox.h"
#include "find/FindReplaceDialog.h"
#include "font/FontDialog.h"
#include "print/PrintDialog.h"

#include <QAction>

namespace {

// A failure that escapes a command (the language file cannot be read at all) is shown, not
// left to end the program.
template <typename Command>
void guarded(MainWindow& main, Command command) {
    try {
        command();
    } catch (const RaisedError& error) {
        main.services().messages->inform(&main, error.info().description, ui::MsgIcon::Critical);
    }
}

}  // namespace

void MainWindow::connectDialogCommands() {
    connect(findAction_, &QAction::triggered, this, [this] { guarded(*this, [this] { FindReplaceDialog::showDialog(*this); }); });
    connect(printAction_, &QAction::triggered, this, [this] {
        guarded(*this, [this] {
            PrintDialog dialog(*this);
            dialog.exec();
        });
    });
    connect(fontAction_, &QAction::triggered, this, [this] {
        guarded(*this, [this] {
            FontDialog dialog(*this);
            dialog.exec();
        });
    });
    connect(helpAction_, &QAction::triggered, this, [this] { showHelp(this, QStringLiteral("main.html")); });
    for (QAction* forum : {forumAction_, bugReportAction_}) {
        connect(forum, &QAction::triggered, this, [this] { weblinks::open(*this, weblinks::forumTopic(settings())); });
    }
    connect(aboutAction_, &QAction::triggered, this, [this] {
        guarded(*this, [this] {
            AboutBox dialog(*this);
            dialog.exec();
        });
    });
}

void MainWindow::showHelp(QWidget* from, const QString& page) {
    guarded(*this, [&] { help::launchHelp(*this, page, from); });
}
