// The File menu of the main window: New, Open, Save, Save As, Exit, and the question about
// unsaved changes that New, Open and closing the window ask first.
#include "mainwin/MainWindow.h"

#include "documents/Document.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/PaneText.h"
#include "platform/ui/BusyCursor.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <cerrno>
#include <new>

namespace {

}  // namespace

// The pane's text as the document stores it. toPlainText() would give a no-break space as a
// plain space and a line separator as a line break, which a save would then write in their
// place; the raw text keeps them. In the Morse pane the no-break spaces are the program's own
// (they keep its lines from breaking inside a word): it is saved with plain spaces.
QString MainWindow::paneTextForSaving(QPlainTextEdit* pane) const {
    const QString text = pane::rawText(pane);
    return pane == morsePane() ? engine::morse::plainSpaces(text) : text;
}

void MainWindow::showFileError(const QString& description) {
    services_.messages->inform(this, textOf("Error", "StartupSteps") + u' ' + description, ui::MsgIcon::Warning);
}

QString MainWindow::fileProblemText(const text::FileProblem& problem) { return ui::fileProblemText(*this, problem); }

void MainWindow::showFileError(const text::FileProblem& problem) { showFileError(fileProblemText(problem)); }

void MainWindow::emptyPanes() {
    topPane_->setPlainText(QString());
    bottomPane_->setPlainText(QString());
}

// Asks about unsaved changes. True when the user cancelled: nothing is to happen then. A
// Yes whose save was cancelled or failed counts as Cancel, and so the text is always kept.
bool MainWindow::askToSave() {
    if (!document_.isChanged()) return false;
    const ui::MsgAnswer answer = services_.messages->show(
        this, {textOf("SaveAsk"), ui::MsgIcon::Warning, ui::MsgButtons::YesNoCancel, {}});
    if (answer == ui::MsgAnswer::Cancel) return true;
    return answer == ui::MsgAnswer::Yes && !saveDocument(false);
}

// An opened document, or a new one: the text goes into the active pane (the other pane
// follows by the pass) and the document is as its file is. An on/off document is Morse: it goes
// into the Morse pane, which becomes the active pane, so the text pane shows its text; a file
// under an on/off name that is not in the notation goes into the text pane, with a word. The
// pane is filled first, since filling it counts as a change; the pass then reads it as it is
// (an opened text is no input to upper-case).
void MainWindow::showDocument(documents::OpenResult opened) {
    const bool onOffName = documents::formForOpening(opened.document.path()) == documents::DocumentForm::OnOff;
    QPlainTextEdit* target = activePane_;
    if (onOffName) target = opened.form == documents::DocumentForm::OnOff ? morsePane() : textPane();
    if (target != activePane_) {
        paneFocused(target);
        target->setFocus();
    }
    converting_ = true;
    emptyPanes();
    bool shown = true;
    try {
        pane::ensureRoomToLayOut(opened.text);
        activePane_->setPlainText(opened.text);
    } catch (const std::bad_alloc&) {
        // Not the opened document then, nor the one before (a save would put the part shown
        // in its place): a new one.
        shown = false;
        emptyPanes();
        const QString path = opened.document.path();
        opened.document = documents::Document();
        showFileError(text::FileProblem{text::FileFailure::CannotRead, path, text::systemReason(ENOMEM)});
    }
    converting_ = false;
    convertPanes();
    undoStepsSeen_ = activePane_->document()->availableUndoSteps();
    document_ = std::move(opened.document);
    setCaption(document_.isUntitled() ? textOf("UntitledFile") : document_.path());
    dropRecoveryCopy();
    if (shown && onOffName && opened.form != documents::DocumentForm::OnOff) {
        services_.messages->inform(this, textOf("NotOnOff").replace(u'$', document_.path()), ui::MsgIcon::Information);
    }
}

// Document::open, with a file that does not fit in memory read as one that cannot be read.
documents::OpenResult MainWindow::openWithinMemory(const QString& path) {
    try {
        return documents::Document::open(path, ui::busyCursorHook(), morseLayout_);
    } catch (const std::bad_alloc&) {
        documents::OpenResult failed;
        failed.status = documents::ReadStatus::Unreadable;
        failed.problem = {text::FileFailure::CannotRead, path, text::systemReason(ENOMEM)};
        failed.error = failed.problem.message();
        return failed;
    }
}

void MainWindow::newDocument() {
    if (askToSave()) return;
    documents::OpenResult untitled;
    untitled.status = documents::ReadStatus::Read;
    showDocument(std::move(untitled));
}

// Cancel anywhere (the question, the save it asks for, the file dialog) and a file that cannot
// be read leave the panes and the document as they were.
void MainWindow::openDocumentWithDialog() {
    if (askToSave()) return;
    const std::optional<QString> chosen = services_.fileDialogs->openFile(
        this, {textOf("OpenTitle"), textOf("OpenMask"), lastDialogFolder_});
    if (!chosen) return;
    documents::OpenResult opened = openWithinMemory(*chosen);
    if (opened.status != documents::ReadStatus::Read) {
        showFileError(opened.problem);
        return;
    }
    lastDialogFolder_ = *chosen;
    showDocument(std::move(opened));
}

// The active pane is saved; under the name of an on/off document (.mrc, .mrb) the Morse pane,
// whichever pane the user typed in, since such a document opens into the Morse pane.
bool MainWindow::saveDocument(bool saveAs) {
    QString target = document_.path();
    if (document_.isUntitled() || saveAs) {
        const std::optional<QString> chosen = services_.fileDialogs->saveFile(
            this, {textOf("SaveTitle"), textOf("SaveMask"), document_.path()});
        if (!chosen) return false;
        target = *chosen;
    }
    const bool morse = documents::formForOpening(target) == documents::DocumentForm::OnOff;
    const QString text = paneTextForSaving(morse ? morsePane() : activePane_);
    documents::SaveResult saved = document_.saveAs(target, text, ui::busyCursorHook(), morseLayout_);
    if (saved.needsEncodingChange) {
        if (!askToSaveInUtf8()) return false;
        saved = document_.saveAs(target, text, ui::busyCursorHook(), morseLayout_, documents::EncodingChange::ToUtf8);
    }
    if (!saved.ok) {
        showFileError(saved.problem);
        return false;
    }
    setCaption(document_.path());
    dropRecoveryCopy();
    return true;
}

// The document's encoding cannot hold what is in it now: written in UTF-8 only when the user
// says so, or else the document stays as it is, for more editing.
bool MainWindow::askToSaveInUtf8() {
    const QString text = textOf("EncodingAsk").replace(u'$', text::encodingName(document_.encoding()));
    return services_.messages->show(this, {text, ui::MsgIcon::Warning, ui::MsgButtons::OkCancel, {}}) == ui::MsgAnswer::Ok;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (askToSave()) {
        event->ignore();
        return;
    }
    event->accept();
    keepWindowPlace();
    dropRecoveryCopy();
    QMainWindow::closeEvent(event);
    Q_EMIT closed();
}
