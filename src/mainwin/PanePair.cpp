#include "mainwin/PanePair.h"

#include "mainwin/PaneWidgets.h"

#include "engine/ConversionPass.h"
#include "engine/DictionaryEngine.h"
#include "engine/EngineErrors.h"
#include "platform/text/TextCase.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/PaneFont.h"
#include "platform/ui/PaneText.h"
#include "platform/ui/PaletteColours.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/WrappedLines.h"
#include "platform/ui/pane/TextPane.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <stdexcept>
#include <new>
#include <utility>
#include <vector>

namespace {

// Error 62 is reading past the end of a file, which the pass never reports.
bool worthReporting(const std::optional<ErrorInfo>& error) {
    return error && error->number != 0 && error->number != 62;
}

// The selection with line breaks as "\n" and, as the pane would copy it, plain spaces.
QString selectionForClipboard(const QTextCursor& cursor) {
    return engine::morse::plainSpaces(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

}  // namespace

PanePair::PanePair(Host& host, ui::WindowHost& window, QWidget* upperHalf, QWidget* lowerHalf)
    : QObject(upperHalf), host_(host), window_(window) {
    setObjectName(QStringLiteral("panePair"));
    const ui::WrapPlaces wrapPlaces = [this](QStringView line) {
        std::vector<ui::WrapPlace> places;
        for (const engine::morse::LineStart& start : engine::morse::lineStarts(line, host_.morseLayout())) {
            places.push_back({start.position, start.wordGap});
        }
        return places;
    };
    top_ = panewidgets::makePane(upperHalf, "txtTop", wrapPlaces);
    bottom_ = panewidgets::makePane(lowerHalf, "txtBottom", wrapPlaces);
    for (ui::TextPane* pane : {top_, bottom_}) {
        pane->installEventFilter(this);
        connect(pane->document(), &QTextDocument::contentsChange, this,
                [this, pane, document = pane->document()](int position, int removed, int added) {
                    // A document the pane no longer shows is none of the panes' business.
                    if (document == pane->document()) paneContentsChange(pane, position, removed, added);
                });
        connect(pane, &ui::TextPane::textChanged, this, &PanePair::paneChanged);
        connect(pane, &ui::TextPane::cursorPositionChanged, this, [this, pane] {
            if (pane == active_) showCaretInPassivePane();
        });
        connect(pane, &ui::TextPane::selectionChanged, this, [this, pane] {
            if (pane == active_) showSelectionInPassivePane();
        });
    }
    topCaption_ = panewidgets::makeCaption(top_, "lblTopPane");
    bottomCaption_ = panewidgets::makeCaption(bottom_, "lblBottomPane");
    active_ = top_;
    passive_ = bottom_;
    // Set before the bars pass their focus on: a focus policy set later goes to the pane too.
    for (ui::TextPane* pane : {top_, bottom_}) {
        pane->verticalScrollBar()->setFocusPolicy(Qt::ClickFocus);
        pane->horizontalScrollBar()->setFocusPolicy(Qt::ClickFocus);
    }
    passScrollBarFocusToActivePane();
}

// The panes, deleted after their pair, must not ask it for their wrap places.
PanePair::~PanePair() {
    for (ui::TextPane* pane : {top_, bottom_}) {
        pane->forgetWrapPlaces();
    }
}

bool PanePair::eventFilter(QObject* watched, QEvent* event) {
    if (watched != top_ && watched != bottom_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // Typed letters go in upper-cased, so the pass has nothing to rewrite and the pane's
        // undo takes back typing as it would in any editor.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString upper = key->text().toUpper();
        if (upper != key->text()) {
            QKeyEvent upperKey(key->type(), key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                               ushort(key->count()));
            QCoreApplication::sendEvent(watched, &upperKey);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        paneFocused(static_cast<ui::TextPane*>(watched));
    }
    return QObject::eventFilter(watched, event);
}

QString PanePair::textOf(const char* key) const {
    return window_.uiText(QString::fromLatin1(key), QStringLiteral("frmMain")).value_or(QString());
}

engine::ConversionPass PanePair::preparePass(ui::TextPane* active, std::optional<ErrorInfo>& pending, bool& complete) {
    return host_.preparePass(conversionMode(active), pending, complete);
}

QString PanePair::convertedAsActive(const QString& text) {
    std::optional<ErrorInfo> problem;
    bool complete = true;
    return preparePass(active_, problem, complete).run(text);
}

void PanePair::fillQuietly(const std::function<void()>& writing) {
    forgetConversion();
    converting_ = true;
    try {
        writing();
    } catch (...) {
        converting_ = false;
        throw;
    }
    converting_ = false;
}

void PanePair::forgetConversion() {
    live_.reset();
    standby_.reset();
    pendingEdit_.reset();
}

void PanePair::placeCaptions() {
    for (QLabel* caption : {topCaption_, bottomCaption_}) {
        auto* pane = static_cast<ui::TextPane*>(caption->parentWidget());
        caption->adjustSize();
        caption->move(pane->viewport()->geometry().right() - caption->width() - 4, pane->viewport()->y() + 1);
        caption->raise();
    }
}

// The panes' captions are small: a shade between the placeholder's and the text's.
void PanePair::colourCaptions(const QPalette& colours) {
    for (QLabel* caption : {topCaption_, bottomCaption_}) {
        QPalette captionColours = caption->palette();
        captionColours.setColor(QPalette::WindowText,
                                ui::readableOn(colours.color(QPalette::PlaceholderText), colours.color(QPalette::Base),
                                               colours.color(QPalette::Text)));
        caption->setPalette(captionColours);
    }
}

QFont PanePair::font() const { return top_->font(); }

void PanePair::setFont(const QFont& font) {
    const QFont shown = ui::paneFont(font);
    top_->setFont(shown);
    bottom_->setFont(shown);
}

engine::PairDirection PanePair::conversionMode(const ui::TextPane* active) const {
    const bool upperActive = active == top_;
    const bool reverted = host_.reversed();
    return (upperActive != reverted) ? engine::PairDirection::LeftToRight : engine::PairDirection::RightToLeft;
}

// The whole pass: the active pane converted into the passive one (read in capitals; the pane
// keeps the case of its text). The pass is prepared afresh and kept, with its result, for the
// edits that follow.
void PanePair::convertPanes() {
    if (converting_) return;
    converting_ = true;
    live_.reset();
    pendingEdit_.reset();
    Q_EMIT convertedWhole();
    std::optional<ErrorInfo> pending;
    try {
        ui::BusyCursor busy;
        const int caret = active_->textCursor().selectionStart();
        LivePaneConversion::Source source = passSource(active_);
        bool complete = true;
        const engine::ConversionPass pass = preparePass(active_, pending, complete);
        auto live = std::make_unique<LivePaneConversion>(std::move(source), pass);
        pane::rewriteAsUndoStep(passive_, live->reset(pane::plainText(active_)));
        pane::placeCaret(active_, caret);
        // A dictionary that could not be read is read again, and reported, at the next edit.
        if (complete) live_ = std::move(live);
    } catch (const RaisedError& error) {
        pending = error.info();
    } catch (const std::bad_alloc&) {
        pending = engine::outOfStringSpace();  // the panes' text or their layout
    }
    converting_ = false;
    undoStepsSeen_ = active_->document()->availableUndoSteps();
    showCaretInPassivePane();
    showSelectionInPassivePane();
    if (worthReporting(pending)) host_.passProblem(pending->description);
}

void PanePair::convertEdit(const LivePaneConversion::DocumentEdit& edit, bool upperCase) {
    converting_ = true;
    std::optional<ErrorInfo> pending;
    bool followed = false;
    try {
        ui::BusyCursor busy;
        const int caret = active_->textCursor().selectionStart();
        followed = live_->follow(active_->document(), passive_->document(), edit, upperCase);
        pane::placeCaret(active_, caret);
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
    if (worthReporting(pending)) host_.passProblem(pending->description);
}

// The program's own edits (the key's Morse, ...) go straight into the pane and are followed by
// the live conversion there and then; the pane's change signals see them only as the pass's
// own. The pane becomes the active one: the pass reads what was written.
void PanePair::applyEdit(ui::TextPane* pane, const engine::TextEdit& edit) {
    if (active_ != pane) makeActive(pane);
    const bool follows = live_ && live_->source() == passSource(active_);
    QTextDocument* document = pane->document();
    if (!edit.fits(document->characterCount() - 1)) return;
    converting_ = true;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(int(edit.position));
    cursor.setPosition(int(edit.position + edit.removed), QTextCursor::KeepAnchor);
    cursor.insertText(edit.inserted);
    cursor.endEditBlock();
    converting_ = false;
    pendingEdit_.reset();
    if (follows) convertEdit({int(edit.position), int(edit.removed), int(edit.inserted.size())}, false);
    else convertPanes();
    undoStepsSeen_ = document->availableUndoSteps();
}

void PanePair::makeActive(ui::TextPane* pane) {
    paneFocused(pane);
    if (!standby_) return;
    if (standbyFits(pane)) live_ = std::move(standby_);
    standby_.reset();
}

bool PanePair::standbyFits(ui::TextPane* pane) const {
    if (standby_->source() != passSource(pane)) return false;
    ui::TextPane* other = pane == top_ ? bottom_ : top_;
    const engine::IncrementalConversion& conversion = standby_->conversion();
    return conversion.input() == pane::plainText(pane) && standby_->display(conversion.output()) == pane::rawText(other);
}

void PanePair::expectKeyedMorse(bool on) {
    expectingKeyedMorse_ = on;
    standby_.reset();
    if (on) prepareStandby();
}

// Only a pass that would show exactly what the other pane holds now is kept ready: the first
// edit is then followed as any other. A dictionary that cannot be read is left to the pass
// that runs at that edit, which reports it.
void PanePair::prepareStandby() {
    ui::TextPane* pane = morsePane();
    if (pane == active_) return;
    LivePaneConversion::Source source = passSource(pane);
    if (source.dictionaryStamp.size < 0) return;
    if (!source.prosigns.isEmpty() && source.prosignStamp.size < 0) return;
    ui::TextPane* other = pane == top_ ? bottom_ : top_;
    try {
        ui::BusyCursor busy;
        std::optional<ErrorInfo> problem;
        bool complete = true;
        const engine::ConversionPass pass = preparePass(pane, problem, complete);
        if (!complete) return;
        auto prepared = std::make_unique<LivePaneConversion>(std::move(source), pass);
        if (prepared->reset(pane::plainText(pane)) != pane::rawText(other)) return;
        standby_ = std::move(prepared);
    } catch (const RaisedError&) {
    } catch (const std::bad_alloc&) {
    }
}

// While the text pane is active, the Morse pane changes only by the pass (each edit of the
// text, or the whole pass): the conversion kept ready for it takes each change as it comes.
void PanePair::keepStandbyUpToDate(ui::TextPane* pane, int position, int removed, int added) {
    try {
        if (standby_->source() == passSource(pane) && standby_->absorb(pane->document(), {position, removed, added})) return;
    } catch (const RaisedError&) {
    } catch (const std::out_of_range&) {
    } catch (const std::bad_alloc&) {
    }
    standby_.reset();
}

// What a pass prepared now would be made of. The dictionary files are looked at (not read) at
// every edit, so that one changed on disk takes effect at the next keystroke, as when the pass
// read them each time.
LivePaneConversion::Source PanePair::passSource(ui::TextPane* active) const {
    ui::TextPane* passive = active == top_ ? bottom_ : top_;
    LivePaneConversion::Source source;
    source.dictionary = host_.chosenDictionary();
    source.dictionaryStamp = LivePaneConversion::FileStamp::of(source.dictionary);
    source.prosigns = host_.prosignFile();
    if (!source.prosigns.isEmpty()) source.prosignStamp = LivePaneConversion::FileStamp::of(source.prosigns);
    source.mode = conversionMode(active);
    source.layout = host_.morseLayout();
    source.activePane = active;
    source.activeDocument = active->document();
    source.passiveDocument = passive->document();
    source.morsePassive = passive == morsePane();
    return source;
}

// The document reports each change before the pane's text change: an edit of the active pane
// is kept for the live conversion; any change of the passive pane but the pass's own means it
// no longer shows the kept result.
void PanePair::paneContentsChange(ui::TextPane* pane, int position, int removed, int added) {
    if (converting_) {
        if (standby_ && pane == morsePane() && pane != active_) keepStandbyUpToDate(pane, position, removed, added);
        return;
    }
    // The user's edit of the pane with the focus while the other one is read (Morse heard was
    // written there meanwhile): the pass reads this pane from now on, so the edit is kept.
    if (pane != active_ && pane->hasFocus()) paneFocused(pane);
    if (pane != active_ || pane == morsePane()) standby_.reset();
    if (pane == active_ && !pendingEdit_) {
        pendingEdit_ = LivePaneConversion::DocumentEdit{position, removed, added};
        return;
    }
    pendingEdit_.reset();
    live_.reset();
}

void PanePair::paneChanged() {
    host_.panesEdited();
    if (converting_) return;
    const std::optional<LivePaneConversion::DocumentEdit> edit = std::exchange(pendingEdit_, std::nullopt);
    if (edit && live_ && live_->source() == passSource(active_)) {
        convertEdit(*edit, isInput());
    } else {
        if (edit && isInput()) upperCaseInput(*edit);
        convertPanes();
    }
    undoStepsSeen_ = active_->document()->availableUndoSteps();
}

// What an undo brings back is the text as it was, not the user's input: an undo takes a step
// off the pane's undo stack, and input adds one or joins the last (a redo brings back input,
// upper-cased when it was made).
bool PanePair::isInput() const { return active_->document()->availableUndoSteps() >= undoStepsSeen_; }

// What the user put into the active pane goes in upper-cased, as part of the same edit, also
// when the whole pass follows it.
void PanePair::upperCaseInput(const LivePaneConversion::DocumentEdit& edit) {
    QTextDocument* document = active_->document();
    const qsizetype length = qsizetype(document->characterCount()) - 1;
    const qsizetype from = std::clamp<qsizetype>(edit.position, 0, length);
    const qsizetype to = std::clamp<qsizetype>(qsizetype(edit.position) + edit.added, from, length);
    const int caret = active_->textCursor().selectionStart();
    converting_ = true;
    LivePaneConversion::upperCaseBetween(document, from, to);
    converting_ = false;
    pane::placeCaret(active_, caret);
}

void PanePair::paneFocused(ui::TextPane* pane) {
    // Keying on after the text pane took the focus: the Morse pane's conversion, up to date, is
    // kept ready for it.
    if (expectingKeyedMorse_ && pane != active_ && active_ == morsePane() && live_ && live_->source() == passSource(active_)) {
        standby_ = std::move(live_);
    }
    active_ = pane;
    passive_ = pane == top_ ? bottom_ : top_;
    undoStepsSeen_ = pane->document()->availableUndoSteps();
    host_.activePaneChanged();
    passScrollBarFocusToActivePane();
    showSelectionInPassivePane();
}

// A click on a scroll bar would give the focus to its pane, the passive one included: the bars
// pass it to the active pane instead, so scrolling never changes where typing goes.
void PanePair::passScrollBarFocusToActivePane() {
    for (ui::TextPane* pane : {top_, bottom_}) {
        for (QScrollBar* bar : {pane->verticalScrollBar(), pane->horizontalScrollBar()}) bar->setFocusProxy(active_);
    }
}

// The passive pane keeps in view what stands for the active pane's caret: the same line (the
// conversion keeps the lines), at the same share of its length.
void PanePair::showCaretInPassivePane() {
    if (converting_) return;
    const QTextCursor caret = active_->textCursor();
    const QTextBlock activeLine = caret.block();
    const QTextBlock passiveLine = passive_->document()->findBlockByNumber(activeLine.blockNumber());
    if (!passiveLine.isValid()) return;
    const qint64 activeLength = activeLine.length() - 1;
    const int column =
        activeLength > 0 ? int(qint64(caret.positionInBlock()) * (passiveLine.length() - 1) / activeLength) : 0;
    const qsizetype there = passiveLine.position() + column;
    const QRect shown = passive_->viewport()->rect();
    const QRect at = passive_->cursorRectAt(there);
    if (at.top() < shown.top() || at.bottom() > shown.bottom()) {
        // The vertical scroll bar of a pane counts its lines as shown.
        const int lineNumber = passive_->lineNumberOf(there);
        const int lines = std::max(1, shown.height() / passive_->fontMetrics().lineSpacing());
        passive_->verticalScrollBar()->setValue(std::max(0, lineNumber - lines / 2));
    }
    if (at.left() < shown.left() || at.right() > shown.right()) {
        QScrollBar* bar = passive_->horizontalScrollBar();
        bar->setValue(bar->value() + at.x() - shown.width() / 2);
    }
}

ui::TextPane* PanePair::morsePane() const { return host_.reversed() ? top_ : bottom_; }

ui::TextPane* PanePair::textPane() const { return morsePane() == top_ ? bottom_ : top_; }

void PanePair::updateRoles() {
    for (ui::TextPane* pane : {top_, bottom_}) {
        const bool morse = pane == morsePane();
        pane->setLineWrapMode(morse ? ui::TextPane::WidgetWidth : ui::TextPane::NoWrap);
        pane->setWordWrapMode(QTextOption::WordWrap);
        pane->setHorizontalScrollBarPolicy(morse ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
    }
    const QString text = textOf("TextPane");
    const QString morse = textOf("MorsePane");
    topCaption_->setText(morsePane() == top_ ? morse : text);
    bottomCaption_->setText(morsePane() == bottom_ ? morse : text);
    top_->setAccessibleName(topCaption_->text());
    bottom_->setAccessibleName(bottomCaption_->text());
}

// The active pane's selection is marked in the passive pane, in the colours of a selection in a
// window without the focus. The conversion keeps the lines; within a line, the mark starts and
// ends where the part of the line before the selection's start and end converts to, wherever
// the passive line starts with just that (a dictionary's pairs and the prosigns take any
// length, and a selection may cut a character). Where it does not, or the line is long, the
// mark is of the whole lines. While Morse plays, its own mark is shown instead.
void PanePair::showSelectionInPassivePane() {
    if (converting_ || host_.showsPlayedMorse()) return;
    active_->setExtraSelections({});
    const QTextCursor selected = active_->textCursor();
    if (!selected.hasSelection()) {
        passive_->setExtraSelections({});
        return;
    }
    const QTextDocument* active = active_->document();
    const QTextBlock firstLine = active->findBlock(selected.selectionStart());
    QTextBlock lastLine = active->findBlock(selected.selectionEnd());
    int end = selected.selectionEnd();
    // A selection that ends at the start of a line takes none of that line.
    if (lastLine != firstLine && end == lastLine.position()) {
        lastLine = lastLine.previous();
        end = lastLine.position() + lastLine.length() - 1;
    }

    QTextDocument* passive = passive_->document();
    const QTextBlock from = passive->findBlockByNumber(firstLine.blockNumber());
    if (!from.isValid()) {
        passive_->setExtraSelections({});
        return;
    }
    QTextBlock to = passive->findBlockByNumber(lastLine.blockNumber());
    if (!to.isValid()) to = passive->lastBlock();
    qsizetype markFrom = from.position();
    qsizetype markTo = to.position() + to.length() - 1;
    const engine::ConversionPass* pass = passForMarks();
    const std::optional<qsizetype> startColumn = passiveColumn(pass, firstLine, selected.selectionStart(), from, false);
    const std::optional<qsizetype> endColumn =
        to.blockNumber() == lastLine.blockNumber() ? passiveColumn(pass, lastLine, end, to, true) : std::nullopt;
    if (startColumn && endColumn && from.position() + *startColumn < to.position() + *endColumn) {
        markFrom = from.position() + *startColumn;
        markTo = to.position() + *endColumn;
    }
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(passive);
    mark.cursor.setPosition(int(markFrom));
    mark.cursor.setPosition(int(markTo), QTextCursor::KeepAnchor);
    const QPalette& colours = passive_->palette();
    mark.format.setBackground(colours.brush(QPalette::Inactive, QPalette::Highlight));
    mark.format.setForeground(colours.brush(QPalette::Inactive, QPalette::HighlightedText));
    passive_->setExtraSelections({mark});
}

const engine::ConversionPass* PanePair::passForMarks() {
    LivePaneConversion::Source source = passSource(active_);
    if (live_ && live_->source() == source) return &live_->pass();
    if (markPass_ && markSource_ == source) return &*markPass_;
    markPass_.reset();
    if (source.dictionaryStamp.size < 0 || (!source.prosigns.isEmpty() && source.prosignStamp.size < 0)) return nullptr;
    try {
        std::optional<ErrorInfo> problem;
        bool complete = true;
        engine::ConversionPass pass = preparePass(active_, problem, complete);
        if (!complete) return nullptr;
        markPass_.emplace(std::move(pass));
        markSource_ = std::move(source);
        return &*markPass_;
    } catch (const RaisedError&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Where `position` of the active `line` falls in `passiveLine`: after what the part of the line
// before it converts to; at an end, without the gap that follows the last character. Nothing
// when the passive line does not start with that conversion.
std::optional<qsizetype> PanePair::passiveColumn(const engine::ConversionPass* pass, const QTextBlock& line, int position,
                                                 const QTextBlock& passiveLine, bool atEnd) const {
    constexpr int kLongestLineMarked = 4096;
    const int column = position - line.position();
    if (!pass || line.length() > kLongestLineMarked || passiveLine.length() > 16 * kLongestLineMarked) return std::nullopt;
    if (column == 0) return 0;
    try {
        const QString shown = engine::morse::plainSpaces(passiveLine.text());
        if (atEnd && column == line.length() - 1) return shown.size();
        QString before = engine::morse::plainSpaces(pass->run(pane::readBack(line.text().left(column))));
        if (!shown.startsWith(before)) return std::nullopt;
        if (atEnd) {
            while (!before.isEmpty() && before.back().isSpace()) before.chop(1);
        }
        return before.size();
    } catch (const RaisedError&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

void PanePair::undo() { active_->undo(); }

void PanePair::cut() {
    QTextCursor cursor = active_->textCursor();
    QGuiApplication::clipboard()->setText(selectionForClipboard(cursor));
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        active_->setTextCursor(cursor);
    }
}

void PanePair::copy() {
    QGuiApplication::clipboard()->setText(selectionForClipboard(active_->textCursor()));
}

void PanePair::paste() {
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty()) typeIntoActivePane(text);
}

void PanePair::selectAll() { active_->selectAll(); }

// The date and the time with the seconds and the time zone's name.
void PanePair::insertDateTime() {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                    locale.toString(now.time(), QLocale::LongFormat);
    const QString zone = now.timeZoneAbbreviation();
    if (!zone.isEmpty() && !stamp.contains(zone)) stamp += u' ' + zone;
    typeIntoActivePane(stamp);
}

// Goes in upper-cased as typed letters do, and as one edit of its own: the pass then has
// nothing to rewrite, and one undo takes back exactly this insertion.
// A text that does not fit in memory is Out of string space, and the pane keeps what it held.
void PanePair::typeIntoActivePane(const QString& text) {
    QTextCursor cursor = active_->textCursor();
    bool editing = false;
    const int length = active_->document()->characterCount();
    try {
        const QString typed = text::upperCased(text);
        pane::ensureRoomToLayOut(typed, cursor.block().length());
        cursor.beginEditBlock();
        editing = true;
        cursor.insertText(typed);
        cursor.endEditBlock();
    } catch (const std::bad_alloc&) {
        if (editing) cursor.endEditBlock();
        if (active_->document()->characterCount() != length) active_->undo();  // the part that went in
        host_.passProblem(engine::outOfStringSpace().description);
        return;
    }
    active_->setTextCursor(cursor);
}
