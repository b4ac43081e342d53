// The File menu of the main window: New, Open, Save, Save As, Exit, and the question about
// unsaved changes that New, Open and closing the window ask first.
#include "mainwin/frmMain.h"

#include "documents/DocumentFiles.h"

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

void frmMain::showFileError(const QString& description) {
    services_.messages->inform(this, uiText("Error", "StartupSteps") + u' ' + description, ui::MsgIcon::Warning);
}

void frmMain::emptyPanes() {
    txtTop->setPlainText(QString());
    txtBottom->setPlainText(QString());
}

bool frmMain::AskSave() {
    if (!IsChanged) return false;
    const ui::MsgAnswer answer = services_.messages->show(
        this, {uiText("SaveAsk", "frmMain"), ui::MsgIcon::Warning, ui::MsgButtons::YesNoCancel, {}});
    if (answer == ui::MsgAnswer::Cancel) return true;
    // A save that was cancelled or failed keeps the text: the question then counts as Cancel.
    if (answer == ui::MsgAnswer::Yes && !SaveDoc(false)) return true;
    emptyPanes();
    return false;
}

void frmMain::FileNew() {
    if (AskSave()) return;
    fiNa.clear();
    emptyPanes();
    IsChanged = false;
    SetCaption(uiText("UntitledFile", "frmMain"));
}

void frmMain::FileOpen() {
    if (AskSave()) return;
    const std::optional<QString> chosen = services_.fileDialogs->openFile(
        this, {uiText("OpenTitle", "frmMain"), uiText("OpenMask", "frmMain"), lastDialogFolder_});
    if (!chosen) return;
    const documents::DocumentRead document = documents::OpenDocumentFile(*chosen, busyHook());
    if (document.status != documents::ReadStatus::Read) {
        // The document stays as it was; opening an empty pane under the unreadable file's name
        // would let the next Save overwrite it.
        showFileError(document.status == documents::ReadStatus::Missing
                          ? QStringLiteral("File not found: %1").arg(*chosen)
                          : document.error);
        return;
    }
    lastDialogFolder_ = *chosen;
    fiNa = *chosen;
    documentEncoding_ = document.encoding;
    ActiveBox->setPlainText(document.text);
    IsChanged = false;
    SetCaption(fiNa);
}

bool frmMain::SaveDoc(bool SaveAs) {
    if (fiNa.isEmpty() || SaveAs) {
        const std::optional<QString> chosen = services_.fileDialogs->saveFile(
            this, {uiText("SaveTitle", "frmMain"), uiText("SaveMask", "frmMain"), fiNa});
        if (!chosen) return false;
        fiNa = *chosen;
    }
    const documents::SaveResult saved = documents::SaveDocumentFile(
        fiNa, paneTextAsFileText(ActiveBox), documentEncoding_, busyHook());
    if (!saved.ok) {
        showFileError(saved.error);
        return false;
    }
    documentEncoding_ = saved.encoding;
    return true;
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (AskSave()) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
    Q_EMIT closed();
}
