// The conversion pass and the controls that start it.
#include "mainwin/MainWindow.h"

#include "platform/ui/BusyCursor.h"

#include "documents/DocumentFiles.h"
#include "engine/ConversionPass.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/PaneText.h"
#include "platform/text/TextCase.h"

#include <QAction>
#include <QLabel>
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
        const QString converted = pass.run(pane::plainText(activePane_));
        pane::rewriteAsUndoStep(passivePane_, morseIsPassive() ? morse::breakAtWordGapsOnly(converted, morseLayout_) : converted);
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
    ConversionPass pass(engine_, prosigns, conversionMode(), morseLayout_);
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

QPlainTextEdit* MainWindow::morsePane() const { return reverseButton_->isChecked() ? topPane_ : bottomPane_; }

void MainWindow::updatePaneRoles() {
    for (QPlainTextEdit* pane : {topPane_, bottomPane_}) {
        const bool morse = pane == morsePane();
        pane->setLineWrapMode(morse ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        pane->setWordWrapMode(QTextOption::WordWrap);
        pane->setHorizontalScrollBarPolicy(morse ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
    }
    const QString text = textOf("TextPane");
    const QString morse = textOf("MorsePane");
    topCaption_->setText(morsePane() == topPane_ ? morse : text);
    bottomCaption_->setText(morsePane() == bottomPane_ ? morse : text);
    layOutPanes();
}

// The menu item and the strip button choose the form together. A Morse pane the user types in
// is rewritten in the new form (one undo step); otherwise the pass writes it anew.
void MainWindow::morseLayoutChosen(bool compact) {
    compactAction_->setChecked(compact);
    compactButton_->setChecked(compact);
    morseLayout_ = compact ? morse::Layout::Compact : morse::Layout::Spaced;
    if (!settings_.write(keys::section::Options, keys::CompactMorse, compact ? QStringLiteral("1") : QStringLiteral("0"))) {
        services_.messages->inform(this, settings_.error(), ui::MsgIcon::Critical);
    }
    if (morseIsPassive()) {
        convertPanes();
        return;
    }
    const QString morse = pane::plainText(morsePane());
    const morse::Layout before = compact ? morse::Layout::Spaced : morse::Layout::Compact;
    pane::rewriteAsUndoStep(morsePane(), compact ? morse::compactForm(morse, before) : morse::spacedForm(morse, before));
}
