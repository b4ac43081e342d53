// The window's side of the recovery copies: what a copy holds, and a copy put back.
#include "mainwin/MainWindow.h"
#include "mainwin/DictionaryChoice.h"
#include "mainwin/PanePair.h"
#include "mainwin/DictionarySelector.h"
#include "mainwin/Recovery.h"

#include "platform/ui/PaneText.h"
#include "platform/ui/pane/TextPane.h"

#include <QComboBox>
#include <QFileInfo>
#include <QToolButton>

documents::RecoveryCopy MainWindow::recoveryCopy() const {
    return {document_.path(),
            document_.encoding(),
            document_.lineEnd(),
            panes_->active() == panes_->bottom(),
            pane::rawText(panes_->top()),
            pane::rawText(panes_->bottom()),
            dictionaryChoice_->chosenFile(),
            dictionaryChoice_->chosenName(),
            reverseButton_->isChecked()};
}

// What atomic writes killed half-way left where this program writes by itself: its recovery
// copies, its settings, the listed dictionaries and the document it opened. (A write that
// another instance runs holds its temporary file and keeps it.)
void MainWindow::clearAbandonedTemporaries() {
    QStringList folders = {recovery_->folder(), QFileInfo(settings_.fileName()).absolutePath()};
    for (int dn = 1; dn <= dictionaryChoice_->count(); ++dn) folders << QFileInfo(dictionaryChoice_->file(dn)).absolutePath();
    if (!document_.isUntitled()) folders << QFileInfo(document_.path()).absolutePath();
    folders.removeDuplicates();
    for (const QString& folder : folders) text::removeAbandonedTemporaries(folder);
}

// The panes get the copy's texts as they were, without a conversion pass between them, and
// the dictionary and direction they were converted with, so that the next edit converts as
// the ones before it did. A dictionary no longer in the list is told: the chosen one stays.
void MainWindow::restoreRecoveryCopy(const documents::RecoveryCopy& copy) {
    document_ = documents::Document::recovered(copy.documentPath, copy.encoding, copy.lineEnd);
    if (!copy.dictionaryFile.isEmpty() && !dictionaryChoice_->select(copy.dictionaryFile, copy.dictionaryName)) {
        services_.messages->inform(this, textOf("RecoverDicGone").replace(u'$', copy.dictionaryName),
                                   ui::MsgIcon::Warning);
    }
    reverseButton_->setChecked(copy.reversed);
    panes_->updateRoles();
    layOutPanes();
    panes_->fillQuietly([&] {
        panes_->top()->setPlainText(copy.topText);
        panes_->bottom()->setPlainText(copy.bottomText);
    });
    ui::TextPane* typedIn = copy.typedInBottomPane ? panes_->bottom() : panes_->top();
    panes_->makeActive(typedIn);
    typedIn->setFocus();
    setCaption(document_.isUntitled() ? textOf("UntitledFile") : document_.path());
}
