// The conversion pass and the controls that start it.
#include "mainwin/frmMain.h"

#include "documents/DocumentFiles.h"
#include "mainwin/PaneText.h"
#include "platform/text/TextCase.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// The hourglass for as long as the object lives.
class BusyPointer {
public:
    // The destructor undoes the override even when a RaisedError leaves the block, so the
    // hourglass cannot outlast the pass.
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and unbalance Qt's cursor stack.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// Error 62 is reading past the end of a file, which the pass never reports.
bool worthReporting(const std::optional<ErrorInfo>& error) {
    return error && error->number != 0 && error->number != 62;
}

// The latest error wins and a success leaves an earlier one in place, so the pass ends with at
// most one error to report.
void keepPending(std::optional<ErrorInfo>& pending, std::optional<ErrorInfo> error) {
    if (error) pending = std::move(error);
}

}  // namespace

// GetUiStr may throw; the title is set last, so the old one then stays.
void frmMain::SetCaption(const QString& cap) {
    QString title = GetUiStr(QStringLiteral("Title"), QStringLiteral("frmMain")) + QStringLiteral(" - [") + cap +
                    QStringLiteral("]");
    // Qt reads "[*]" in a title as the modified marker; a document named "*" must show as it is.
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

int16_t frmMain::conversionMode() const {
    const bool upperActive = ActiveBox == txtTop;
    const bool reverted = chkRevert->isChecked();
    // With the top pane active and no revert the mode is left to right; either the bottom pane or
    // the revert button turns it round, and both together give left to right again.
    return (upperActive != reverted) ? DictionaryEngine::ModeLeftToRight : DictionaryEngine::ModeRightToLeft;
}

void frmMain::IdTranslate() {
    // Rewriting the panes can lead back here through paneChanged; without this test the passes
    // would nest.
    if (IsTranslating) return;
    IsTranslating = true;
    std::optional<ErrorInfo> pending;
    try {
        BusyPointer busy;
        // Taken before the rewriting, which can move the caret. Of a selection, only the start is
        // kept.
        const int caret = ActiveBox->textCursor().selectionStart();
        for (QPlainTextEdit* pane : {txtTop, txtBottom}) {
            const QString upper = text::upperCased(pane::plainText(pane));
            if (pane == ActiveBox) pane::rewriteAsPartOfLastEdit(pane, upper);
            else pane::rewriteWithoutUndo(pane, upper);
        }
        convertIntoPassivePane(pending);
        if (mnuProsigns->isChecked()) runProsignPass(pending);
        pane::placeCaret(ActiveBox, caret);
    } catch (const RaisedError& error) {
        pending = error.info();
    }
    // Cleared after the catch, so a failed pass does not block later ones. The message follows
    // once BusyPointer has restored the cursor.
    IsTranslating = false;
    if (worthReporting(pending)) services_.messages->inform(this, pending->description, ui::MsgIcon::Warning);
}

void frmMain::convertIntoPassivePane(std::optional<ErrorInfo>& pending) {
    engine_.clear();
    const int selected = cmbDic->currentIndex();
    // The selector counts from 0 and GetDic from 1, so the first entry asks for GetDic(1). A
    // failed load is only noted, and the conversion still runs.
    keepPending(pending, engine_.load(GetDic(selected + 1)));
    pane::rewriteWithoutUndo(PassiveBox, engine_.convert(pane::plainText(ActiveBox), conversionMode()));
}

void frmMain::runProsignPass(std::optional<ErrorInfo>& pending) {
    const QString prosigns = QDir(programFolder_).filePath(QStringLiteral("pros.dic"));
    if (!documents::IsFile(prosigns)) {
        services_.messages->inform(this, GetUiStr(QStringLiteral("CantFindProsDic"), QStringLiteral("frmMain")),
                                   ui::MsgIcon::Warning);
        // The dictionary conversion already written to the passive pane stays.
        return;
    }
    engine_.clear();
    keepPending(pending, engine_.load(prosigns));
    // The input is the output of convertIntoPassivePane, so this must run second. The direction is
    // fixed and ignores the revert button.
    pane::rewriteWithoutUndo(PassiveBox,
                             engine_.convert(pane::plainText(PassiveBox), DictionaryEngine::ModeLeftToRight));
}

void frmMain::paneChanged() {
    IsChanged = true;
    IdTranslate();
}

// Keeps the two pointers on different panes. Focus alone starts no pass; the new direction counts
// from the next one.
void frmMain::paneFocused(QPlainTextEdit* pane) {
    ActiveBox = pane;
    PassiveBox = pane == txtTop ? txtBottom : txtTop;
    optB->setVisible(pane == txtTop);
    optA->setVisible(pane == txtBottom);
}

void frmMain::prosignCheckClicked() {
    if (IsSyncingPros) return;
    IsSyncingPros = true;
    // Set before the pass, because IdTranslate reads the menu item and not the button.
    mnuProsigns->setChecked(chkPros->isChecked());
    IdTranslate();
    IsSyncingPros = false;
}

// Qt has already toggled the checkable menu item when this runs.
void frmMain::prosignMenuTriggered() {
    if (IsSyncingPros) return;
    IsSyncingPros = true;
    // This fires the button's toggled signal; the flag makes prosignCheckClicked return, so one
    // pass runs instead of two.
    chkPros->setChecked(mnuProsigns->isChecked());
    IdTranslate();
    IsSyncingPros = false;
}
