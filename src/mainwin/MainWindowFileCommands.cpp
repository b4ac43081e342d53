// The File menu of the main window: New, Open, Save, Save As, Exit, and the question about
// unsaved changes that New, Open and closing the window ask first.
#include "mainwin/MainWindow.h"

#include "documents/DocumentFiles.h"
#include "platform/ui/BusyCursor.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

// The pane's text with CR LF line ends, read as the document stores it: toPlainText() gives a
// no-break space as a plain space and a line separator as a line break, which a save would
// then write in their place.
QString paneTextAsFileText(const QPlainTextEdit* pane) {
    QString text = pane->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

}  // namespace

void MainWindow::showFileError(const QString& description) {
    services_.messages->inform(this, textOf("Error", "StartupSteps") + u' ' + description, ui::MsgIcon::Warning);
}

void MainWindow::emptyPanes() {
    topPane_->setPlainText(QString());
    bottomPane_->setPlainText(QString());
}

bool MainWindow::askToSave() {
    if (!documentChanged_) return false;
    const ui::MsgAnswer answer = services_.messages->show(
        this, {textOf("SaveAsk"), ui::MsgIcon::Warning, ui::MsgButtons::YesNoCancel, {}});
    if (answer == ui::MsgAnswer::Cancel) return true;
    // A save that was cancelled or failed keeps the text: the question then counts as Cancel.
    if (answer == ui::MsgAnswer::Yes && !saveDocument(false)) return true;
    emptyPanes();
    return false;
}

void MainWindow::newDocument() {
    if (askToSave()) return;
    documentPath_.clear();
    emptyPanes();
    documentChanged_ = false;
    setCaption(textOf("UntitledFile"));
}

void MainWindow::openDocumentWithDialog() {
    if (askToSave()) return;
    const std::optional<QString> chosen = services_.fileDialogs->openFile(
        this, {textOf("OpenTitle"), textOf("OpenMask"), lastDialogFolder_});
    if (!chosen) return;
    const documents::DocumentRead document = documents::OpenDocumentFile(*chosen, ui::busyCursorHook());
    if (document.status != documents::ReadStatus::Read) {
        // The document stays as it was; opening an empty pane under the unreadable file's name
        // would let the next Save overwrite it.
        showFileError(document.status == documents::ReadStatus::Missing
                          ? QStringLiteral("File not found: %1").arg(*chosen)
                          : document.error);
        return;
    }
    lastDialogFolder_ = *chosen;
    documentPath_ = *chosen;
    documentEncoding_ = document.encoding;
    activePane_->setPlainText(document.text);
    documentChanged_ = false;
    setCaption(documentPath_);
}

bool MainWindow::saveDocument(bool saveAs) {
    if (documentPath_.isEmpty() || saveAs) {
        const std::optional<QString> chosen = services_.fileDialogs->saveFile(
            this, {textOf("SaveTitle"), textOf("SaveMask"), documentPath_});
        if (!chosen) return false;
        documentPath_ = *chosen;
    }
    const documents::SaveResult saved = documents::SaveDocumentFile(
        documentPath_, paneTextAsFileText(activePane_), documentEncoding_, ui::busyCursorHook());
    if (!saved.ok) {
        showFileError(saved.error);
        return false;
    }
    documentEncoding_ = saved.encoding;
    documentChanged_ = false;
    setCaption(documentPath_);
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (askToSave()) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
    Q_EMIT closed();
}
