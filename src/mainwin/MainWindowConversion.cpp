// The conversion pass and the controls that start it.
#include "mainwin/MainWindow.h"

#include "platform/ui/BusyCursor.h"

#include "documents/DocumentFiles.h"
#include "engine/ConversionPass.h"
#include "platform/ui/PaneText.h"
#include "platform/text/TextCase.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Error 62 is reading past the end of a file, which the pass never reports.
bool worthReporting(const std::optional<ErrorInfo>& error) {
    return error && error->number != 0 && error->number != 62;
}

void keepPending(std::optional<ErrorInfo>& pending, std::optional<ErrorInfo> error) {
    if (error) pending = std::move(error);
}

}  // namespace

void MainWindow::setCaption(const QString& cap) {
    QString title = textOf("Title") + QStringLiteral(" - [") + cap + QStringLiteral("]");
    // Qt reads "[*]" in a title as the modified marker; a document named "*" must show as it is.
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

int16_t MainWindow::conversionMode() const {
    const bool upperActive = activePane_ == topPane_;
    const bool reverted = reverseButton_->isChecked();
    return (upperActive != reverted) ? DictionaryEngine::ModeLeftToRight : DictionaryEngine::ModeRightToLeft;
}

void MainWindow::convertPanes() {
    if (converting_) return;
    converting_ = true;
    std::optional<ErrorInfo> pending;
    try {
        ui::BusyCursor busy;
        const int caret = activePane_->textCursor().selectionStart();
        pane::rewriteAsPartOfLastEdit(activePane_, text::upperCased(pane::rawText(activePane_)));
        const ConversionPass pass = preparePass(pending);
        pane::rewriteAsUndoStep(passivePane_, pass.run(pane::plainText(activePane_)));
        pane::placeCaret(activePane_, caret);
    } catch (const RaisedError& error) {
        pending = error.info();
    }
    converting_ = false;
    if (worthReporting(pending)) reportPassProblem(pending->description);
}

// While the key is on, a pass runs at every element the key writes: the same problem is shown
// once, until the dictionary, the choice or the key changes, and the key waits while the user
// reads it.
void MainWindow::reportPassProblem(const QString& description) {
    if (keyerRunning_) {
        const QString problem = description + u'\n' + dictionaryFile(dictionarySelector_->currentIndex() + 1);
        if (problem == reportedWhileKeying_) return;
        reportedWhileKeying_ = problem;
        keyerTimer_->stop();
    }
    services_.messages->inform(this, description, ui::MsgIcon::Warning);
    updateKeyerTimer();
}

// Loads the selected dictionary and, when the prosign pass is on, pros.dic, each read afresh
// as the pass always has. A dictionary that cannot be loaded leaves its tables empty (it then
// converts nothing) and is reported when the pass has run.
ConversionPass MainWindow::preparePass(std::optional<ErrorInfo>& pending) {
    engine_.clear();
    keepPending(pending, engine_.load(dictionaryFile(dictionarySelector_->currentIndex() + 1)));
    const DictionaryEngine* prosigns = nullptr;
    if (prosignAction_->isChecked()) {
        const QString prosignFile = QDir(programFolder_).filePath(QStringLiteral("pros.dic"));
        if (documents::IsFile(prosignFile)) {
            prosignEngine_.clear();
            keepPending(pending, prosignEngine_.load(prosignFile));
            prosigns = &prosignEngine_;
        } else {
            services_.messages->inform(this, textOf("CantFindProsDic"), ui::MsgIcon::Warning);
        }
    }
    ConversionPass pass(engine_, prosigns, conversionMode());
    pass.setReadBackBetweenPasses(pane::readBack);
    return pass;
}

void MainWindow::paneChanged() {
    document_.setChanged();
    convertPanes();
}

void MainWindow::paneFocused(QPlainTextEdit* pane) {
    activePane_ = pane;
    passivePane_ = pane == topPane_ ? bottomPane_ : topPane_;
    topActiveMark_->setVisible(pane == topPane_);
    bottomActiveMark_->setVisible(pane == bottomPane_);
}

void MainWindow::prosignCheckClicked() {
    if (syncingProsignControls_) return;
    syncingProsignControls_ = true;
    prosignAction_->setChecked(prosignButton_->isChecked());
    convertPanes();
    syncingProsignControls_ = false;
}

// Qt has already toggled the checkable menu item when this runs.
void MainWindow::prosignMenuTriggered() {
    if (syncingProsignControls_) return;
    syncingProsignControls_ = true;
    prosignButton_->setChecked(prosignAction_->isChecked());
    convertPanes();
    syncingProsignControls_ = false;
}
