// The menu commands that open the find, print, font and About windows, help and the web links.
#include "mainwin/frmMain.h"

#include "about/HelpLauncher.h"
#include "about/WebLinks.h"
#include "about/frmAbout.h"
#include "find/frmFindR.h"
#include "font/frmSetFont.h"
#include "print/frmPrint.h"

#include <QAction>

namespace {

// A failure that escapes a command (the language file cannot be read at all) is shown, not
// left to end the program.
template <typename Command>
void guarded(frmMain& main, Command command) {
    try {
        command();
    } catch (const RaisedError& error) {
        main.services().messages->inform(&main, error.info().description, ui::MsgIcon::Critical);
    }
}

}  // namespace

void frmMain::connectDialogCommands() {
    connect(mnuEditFind, &QAction::triggered, this, [this] { guarded(*this, [this] { frmFindR::Open(*this); }); });
    connect(mnuFilePrint, &QAction::triggered, this, [this] {
        guarded(*this, [this] {
            frmPrint dialog(*this);
            dialog.exec();
        });
    });
    connect(mnuViewSetFont, &QAction::triggered, this, [this] {
        guarded(*this, [this] {
            frmSetFont dialog(*this);
            dialog.exec();
        });
    });
    connect(mnuHelpHelp, &QAction::triggered, this, [this] { guarded(*this, [this] { help::LaunchHelp(*this); }); });
    for (QAction* forum : {mnuPhpBB, mnuBug}) {
        connect(forum, &QAction::triggered, this, [this] { weblinks::open(*this, weblinks::forumTopic(settings())); });
    }
    connect(mnuHelpAbout, &QAction::triggered, this, [this] {
        guarded(*this, [this] {
            frmAbout dialog(*this);
            dialog.exec();
        });
    });
}
