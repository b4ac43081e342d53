// The conversion pass and the controls that start it.
#include "mainwin/MainWindow.h"
#include "mainwin/DictionarySelector.h"

#include "platform/ui/BusyCursor.h"

#include "documents/DocumentFiles.h"
#include "engine/ConversionPass.h"
#include "engine/EngineErrors.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/PaneText.h"

#include <QAction>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Error 62 is reading past the end of a file, which the pass never reports.
bool worthReporting(const std::optional<ErrorInfo>& error) {
    return error && error->number != 0 && error->number != errors::InputPastEndOfFile;
}

void keepPending(std::optional<ErrorInfo>& pending, std::optional<ErrorInfo> error) {
    if (error) pending = std::move(error);
}

}  // namespace

// The title ends in Qt's changed mark: "*" after the document's name while it has unsaved changes.
void MainWindow::setCaption(const QString& cap) {
    QString title = textOf("Title") + QStringLiteral(" - [") + cap + QStringLiteral("]");
    // Qt reads "[*]" in a title as the modified marker; a document named "*" must show as it is.
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title + QStringLiteral("[*]"));
    setWindowModified(document_.isChanged());
}

engine::PairDirection MainWindow::conversionMode() const {
    const bool upperActive = activePane_ == topPane_;
    const bool reverted = reverseButton_->isChecked();
    return (upperActive != reverted) ? engine::PairDirection::LeftToRight : engine::PairDirection::RightToLeft;
}

// The whole pass: the active pane converted into the passive one (read in capitals; the pane
// keeps the case of its text). The pass is prepared afresh and kept, with its result, for the
// edits that follow.
void MainWindow::convertPanes() {
    if (converting_) return;
    converting_ = true;
    live_.reset();
    pendingEdit_.reset();
    std::optional<ErrorInfo> pending;
    try {
        ui::BusyCursor busy;
        const int caret = activePane_->textCursor().selectionStart();
        LivePaneConversion::Source source = passSource();
        bool complete = true;
        const engine::ConversionPass pass = preparePass(pending, complete);
        auto live = std::make_unique<LivePaneConversion>(std::move(source), pass);
        pane::rewriteAsUndoStep(passivePane_, live->reset(pane::plainText(activePane_)));
        pane::placeCaret(activePane_, caret);
        // A dictionary that could not be read is read again, and reported, at the next edit.
        if (complete) live_ = std::move(live);
    } catch (const RaisedError& error) {
        pending = error.info();
    } catch (const std::bad_alloc&) {
        pending = engine::outOfStringSpace();  // the panes' text or their layout
    }
    converting_ = false;
    showCaretInPassivePane();
    showSelectionInPassivePane();
    if (worthReporting(pending)) reportPassProblem(pending->description);
}

void MainWindow::convertEdit(const LivePaneConversion::DocumentEdit& edit) {
    converting_ = true;
    std::optional<ErrorInfo> pending;
    bool followed = false;
    try {
        ui::BusyCursor busy;
        const int caret = activePane_->textCursor().selectionStart();
        followed = live_->follow(activePane_->document(), passivePane_->document(), edit, isInput());
        pane::placeCaret(activePane_, caret);
    } catch (const RaisedError& error) {
        pending = error.info();
    } catch (const std::bad_alloc&) {
        pending = engine::outOfStringSpace();
    }
    converting_ = false;
    if (followed) {
        showCaretInPassivePane();
        showSelectionInPassivePane();
    }
    if (!followed) live_.reset();
    if (!followed && !pending) {
        convertPanes();
        return;
    }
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
        keyClock_->cancelWake();
    }
    services_.messages->inform(this, description, ui::MsgIcon::Warning);
    updateKeyerTimer();
}

// Loads the selected dictionary and, when the prosign pass is on, pros.dic, each read afresh.
// A dictionary that cannot be loaded leaves its tables empty (it then converts nothing) and is
// reported when the pass has run.
engine::ConversionPass MainWindow::preparePass(std::optional<ErrorInfo>& pending, bool& complete) {
    engine_.clear();
    std::optional<ErrorInfo> problem = engine_.load(dictionaryFile(dictionarySelector_->currentIndex() + 1));
    complete = !problem;
    keepPending(pending, inInterfaceLanguage(std::move(problem), engine_));
    const engine::DictionaryEngine* prosigns = nullptr;
    if (prosignAction_->isChecked()) {
        const QString prosignFile = QDir(programFolder_).filePath(QStringLiteral("pros.dic"));
        if (documents::isFile(prosignFile)) {
            prosignEngine_.clear();
            problem = prosignEngine_.load(prosignFile);
            complete = complete && !problem;
            keepPending(pending, inInterfaceLanguage(std::move(problem), prosignEngine_));
            prosigns = &prosignEngine_;
        } else {
            complete = false;
            services_.messages->inform(this, textOf("CantFindProsDic"), ui::MsgIcon::Warning);
        }
    }
    engine::ConversionPass pass(engine_, prosigns, conversionMode(), morseLayout_);
    pass.setReadBackBetweenPasses(pane::readBack);
    return pass;
}

// The dictionary engine tells a file that is missing, has an odd number of lines or cannot be
// read in fixed English words; the user reads them in the interface language.
std::optional<ErrorInfo> MainWindow::inInterfaceLanguage(std::optional<ErrorInfo> error, const engine::DictionaryEngine& engine) {
    if (!error) return error;
    if (error->number == errors::FileAccess && engine.readProblem()) {
        if (const QString text = textOf("DicUnreadable"); !text.isEmpty())
            error->description = text + QStringLiteral(": ") + fileProblemText(engine.readProblem());
        return error;
    }
    const char* key = nullptr;
    if (error->number == errors::DictionaryNotFound && error->description == QStringLiteral("The dictionary file is not found.")) key = "DicNotFound";
    if (error->number == errors::DictionaryInvalid && error->description == QStringLiteral("The dictionary file is invalid")) key = "DicInvalid";
    if (!key) return error;
    if (const QString text = textOf(key); !text.isEmpty()) error->description = text;
    return error;
}

// What a pass prepared now would be made of. The dictionary files are looked at (not read) at
// every edit, so that one changed on disk takes effect at the next keystroke, as when the pass
// read them each time.
LivePaneConversion::Source MainWindow::passSource() const {
    LivePaneConversion::Source source;
    source.dictionary = dictionaryFile(dictionarySelector_->currentIndex() + 1);
    source.dictionaryStamp = LivePaneConversion::FileStamp::of(source.dictionary);
    if (prosignAction_->isChecked()) {
        source.prosigns = QDir(programFolder_).filePath(QStringLiteral("pros.dic"));
        source.prosignStamp = LivePaneConversion::FileStamp::of(source.prosigns);
    }
    source.mode = conversionMode();
    source.layout = morseLayout_;
    source.activePane = activePane_;
    source.activeDocument = activePane_->document();
    source.passiveDocument = passivePane_->document();
    source.morsePassive = morseIsPassive();
    return source;
}

// The document reports each change before the pane's text change: an edit of the active pane
// is kept for the live conversion; any change of the passive pane but the pass's own means it
// no longer shows the kept result.
void MainWindow::paneContentsChange(QPlainTextEdit* pane, int position, int removed, int added) {
    if (converting_) return;
    if (pane == activePane_ && !pendingEdit_) {
        pendingEdit_ = LivePaneConversion::DocumentEdit{position, removed, added};
        return;
    }
    pendingEdit_.reset();
    live_.reset();
}

void MainWindow::paneChanged() {
    document_.setChanged();
    if (!isWindowModified()) setWindowModified(true);
    if (converting_) return;
    const std::optional<LivePaneConversion::DocumentEdit> edit = std::exchange(pendingEdit_, std::nullopt);
    if (edit && live_ && live_->source() == passSource()) {
        convertEdit(*edit);
    } else {
        if (edit && isInput()) upperCaseInput(*edit);
        convertPanes();
    }
    undoStepsSeen_ = activePane_->document()->availableUndoSteps();
}

// What an undo brings back is the text as it was, not the user's input: an undo takes a step
// off the pane's undo stack, and input adds one or joins the last (a redo brings back input,
// upper-cased when it was made).
bool MainWindow::isInput() const { return activePane_->document()->availableUndoSteps() >= undoStepsSeen_; }

// What the user put into the active pane goes in upper-cased, as part of the same edit, also
// when the whole pass follows it.
void MainWindow::upperCaseInput(const LivePaneConversion::DocumentEdit& edit) {
    QTextDocument* document = activePane_->document();
    const qsizetype length = qsizetype(document->characterCount()) - 1;
    const qsizetype from = std::clamp<qsizetype>(edit.position, 0, length);
    const qsizetype to = std::clamp<qsizetype>(qsizetype(edit.position) + edit.added, from, length);
    const int caret = activePane_->textCursor().selectionStart();
    converting_ = true;
    LivePaneConversion::upperCaseBetween(document, from, to);
    converting_ = false;
    pane::placeCaret(activePane_, caret);
}

void MainWindow::paneFocused(QPlainTextEdit* pane) {
    activePane_ = pane;
    passivePane_ = pane == topPane_ ? bottomPane_ : topPane_;
    undoStepsSeen_ = pane->document()->availableUndoSteps();
    topActiveMark_->setVisible(pane == topPane_);
    bottomActiveMark_->setVisible(pane == bottomPane_);
    passScrollBarFocusToActivePane();
    showSelectionInPassivePane();
}

// A click on a scroll bar would give the focus to its pane, the passive one included: the bars
// pass it to the active pane instead, so scrolling never changes where typing goes.
void MainWindow::passScrollBarFocusToActivePane() {
    for (QPlainTextEdit* pane : {topPane_, bottomPane_}) {
        for (QScrollBar* bar : {pane->verticalScrollBar(), pane->horizontalScrollBar()}) bar->setFocusProxy(activePane_);
    }
}

// The passive pane keeps in view what stands for the active pane's caret: the same line (the
// conversion keeps the lines), at the same share of its length.
void MainWindow::showCaretInPassivePane() {
    if (converting_) return;
    const QTextCursor caret = activePane_->textCursor();
    const QTextBlock activeLine = caret.block();
    const QTextBlock passiveLine = passivePane_->document()->findBlockByNumber(activeLine.blockNumber());
    if (!passiveLine.isValid()) return;
    const qint64 activeLength = activeLine.length() - 1;
    const int column =
        activeLength > 0 ? int(qint64(caret.positionInBlock()) * (passiveLine.length() - 1) / activeLength) : 0;
    QTextCursor there(passivePane_->document());
    there.setPosition(passiveLine.position() + column);
    const QRect shown = passivePane_->viewport()->rect();
    const QRect at = passivePane_->cursorRect(there);
    if (at.top() < shown.top() || at.bottom() > shown.bottom()) {
        // The vertical scroll bar of a plain text pane counts its lines as shown.
        passivePane_->document()->documentLayout()->blockBoundingRect(passiveLine);
        const QTextLine line = passiveLine.layout()->lineForTextPosition(column);
        const int lineNumber = passiveLine.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
        const int lines = std::max(1, shown.height() / passivePane_->fontMetrics().lineSpacing());
        passivePane_->verticalScrollBar()->setValue(std::max(0, lineNumber - lines / 2));
    }
    if (at.left() < shown.left() || at.right() > shown.right()) {
        QScrollBar* bar = passivePane_->horizontalScrollBar();
        bar->setValue(bar->value() + at.x() - shown.width() / 2);
    }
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

QPlainTextEdit* MainWindow::textPane() const { return morsePane() == topPane_ ? bottomPane_ : topPane_; }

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
    topPane_->setAccessibleName(topCaption_->text());
    bottomPane_->setAccessibleName(bottomCaption_->text());
    layOutPanes();
}

// The menu item and the strip button choose the form together. A Morse pane the user types in
// is rewritten in the new form (one undo step); otherwise the pass writes it anew.
void MainWindow::morseLayoutChosen(bool compact) {
    compactAction_->setChecked(compact);
    compactButton_->setChecked(compact);
    morseLayout_ = compact ? engine::morse::Layout::Compact : engine::morse::Layout::Spaced;
    if (!settings_.write(keys::section::Options, keys::CompactMorse, compact ? QStringLiteral("1") : QStringLiteral("0"))) {
        services_.messages->inform(this, ui::settingsProblemText(*this, settings_.problem()), ui::MsgIcon::Critical);
    }
    if (morseIsPassive()) {
        convertPanes();
        return;
    }
    try {
        const QString morse = pane::plainText(morsePane());
        const engine::morse::Layout before = compact ? engine::morse::Layout::Spaced : engine::morse::Layout::Compact;
        pane::rewriteAsUndoStep(morsePane(), compact ? engine::morse::compactForm(morse, before) : engine::morse::spacedForm(morse, before));
    } catch (const std::bad_alloc&) {
        reportPassProblem(engine::outOfStringSpace().description);  // the pane keeps its form
    }
}

// The lines the active pane's selection touches are marked in the passive pane, in the colours
// of a selection in a window without the focus. The conversion keeps the lines, but within a
// line it tells no place of the one for the other (a dictionary's pairs and the prosigns take
// any length), so the mark is of whole lines. While Morse plays, its own mark is shown instead.
void MainWindow::showSelectionInPassivePane() {
    if (converting_ || played_) return;
    activePane_->setExtraSelections({});
    const QTextCursor selected = activePane_->textCursor();
    if (!selected.hasSelection()) {
        passivePane_->setExtraSelections({});
        return;
    }
    const QTextDocument* active = activePane_->document();
    const QTextBlock firstLine = active->findBlock(selected.selectionStart());
    QTextBlock lastLine = active->findBlock(selected.selectionEnd());
    // A selection that ends at the start of a line takes none of that line.
    if (lastLine != firstLine && selected.selectionEnd() == lastLine.position()) lastLine = lastLine.previous();

    QTextDocument* passive = passivePane_->document();
    const QTextBlock from = passive->findBlockByNumber(firstLine.blockNumber());
    if (!from.isValid()) {
        passivePane_->setExtraSelections({});
        return;
    }
    QTextBlock to = passive->findBlockByNumber(lastLine.blockNumber());
    if (!to.isValid()) to = passive->lastBlock();
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(passive);
    mark.cursor.setPosition(from.position());
    mark.cursor.setPosition(to.position() + to.length() - 1, QTextCursor::KeepAnchor);
    const QPalette& colours = passivePane_->palette();
    mark.format.setBackground(colours.brush(QPalette::Inactive, QPalette::Highlight));
    mark.format.setForeground(colours.brush(QPalette::Inactive, QPalette::HighlightedText));
    passivePane_->setExtraSelections({mark});
}
