#include "platform/ui/pane/TextPane.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr qreal margin = 4;
// With no wrapping a long line is still measured and shown a piece at a time.
constexpr qreal pieceWidth = 4096;

// The layout of a pane's document, which lays out nothing: the pane lays out the lines it
// shows itself, so that no paragraph is ever laid out whole.
class NoLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

int characterClass(QChar c) {
    if (c.isSpace()) return 0;
    return isWordCharacter(c) ? 1 : 2;
}

QString selectionText(const QTextCursor& cursor) {
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
}

}  // namespace

TextPane::TextPane(QWidget* parent) : QAbstractScrollArea(parent) {
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ownDocument_ = new QTextDocument(this);
    setDocument(ownDocument_);
}

TextPane::~TextPane() {
    if (document_) disconnect(document_, nullptr, this, nullptr);
    if (ownDocument_) disconnect(ownDocument_, nullptr, this, nullptr);
    delete ownDocument_;
}

void TextPane::setDocument(QTextDocument* document) {
    if (document_) disconnect(document_, nullptr, this, nullptr);
    document_ = document ? document : ownDocument_;
    if (!qobject_cast<NoLayout*>(document_->documentLayout())) document_->setDocumentLayout(new NoLayout(document_));
    cursor_ = QTextCursor(document_);
    connectDocument();
    blocks_.clear();
    rewrapAll();
    lastPosition_ = lastAnchor_ = 0;
    Q_EMIT cursorPositionChanged();
}

void TextPane::connectDocument() {
    connect(document_, &QTextDocument::contentsChange, this, &TextPane::contentsChange);
    connect(document_, &QTextDocument::contentsChanged, this, &TextPane::textChanged);
    connect(document_, &QTextDocument::undoAvailable, this, &TextPane::undoAvailable);
    connect(document_, &QTextDocument::redoAvailable, this, &TextPane::redoAvailable);
    connect(document_, &QTextDocument::modificationChanged, this, &TextPane::modificationChanged);
    connect(document_, &QObject::destroyed, this, [this](QObject* gone) {
        if (gone == ownDocument_) ownDocument_ = nullptr;
        document_ = nullptr;
        blocks_.clear();
        if (ownDocument_) setDocument(ownDocument_);
    });
}

void TextPane::setWrapPlaces(WrapPlaces places) {
    places_ = std::move(places);
    rewrapAll();
}

void TextPane::setLineWrapMode(LineWrapMode mode) {
    if (mode == wrapMode_) return;
    wrapMode_ = mode;
    rewrapAll();
}

// ---- wrapping

qreal TextPane::advance(QChar c) const {
    qreal& known = advances_[c.unicode()];
    if (known <= 0) {
        const QFontMetricsF metrics(font());
        known = c.isSurrogate() ? metrics.averageCharWidth() / 2 : metrics.horizontalAdvance(c);
        if (known <= 0) known = 1e-3;  // marks and the like: known, and of no width
    }
    return known;
}

// The width lines wrap at: the pane's, but never so narrow that a long text becomes millions
// of lines of a character or two; a pane not yet laid out wraps as a wide one.
qreal TextPane::lineWidth() const {
    const qreal character = QFontMetricsF(font()).averageCharWidth();
    if (wrapWidth_ <= 1) return 80 * character;
    return std::max(wrapWidth_, 8 * character);
}

pane::WrapRules TextPane::rulesFor(int block) const {
    pane::WrapRules rules;
    const bool wraps = wrapMode_ == WidgetWidth;
    rules.width = wraps ? lineWidth() : pieceWidth;
    rules.advance = [this](QChar c) { return advance(c); };
    if (wraps) rules.places = places_;
    const qsizetype start = document_->findBlockByNumber(block).position();
    rules.text = [this, start](qsizetype from, qsizetype length) { return textOf(start + from, start + from + length); };
    return rules;
}

void TextPane::rewrapBlock(int block) {
    // A whole paragraph is read at once, not a character at a time.
    const QString text = document_->findBlockByNumber(block).text();
    pane::WrapRules rules = rulesFor(block);
    rules.text = [&text](qsizetype from, qsizetype length) { return text.mid(from, length); };
    blocks_[std::size_t(block)].wrapAll(rules, text.size());
}

void TextPane::rewrapAll() {
    if (!document_) return;
    const bool same = !blocks_.empty() && int(blocks_.size()) == document_->blockCount();
    const qsizetype shownFirst = same ? rowStart(rowAt(verticalScrollBar()->value())) : 0;
    blocks_.assign(std::size_t(document_->blockCount()), {});
    for (int block = 0; block < document_->blockCount(); ++block) rewrapBlock(block);
    firstRowsStale_ = true;
    updateScrollBars();
    verticalScrollBar()->setValue(rowNumber(rowOfPosition(std::min<qsizetype>(shownFirst, document_->characterCount() - 1))));
    viewport()->update();
}

void TextPane::contentsChange(int position, int removed, int added) {
    const int oldCount = int(blocks_.size());
    const int newCount = document_->blockCount();
    const QTextBlock first = document_->findBlock(position);
    const int firstBlock = first.isValid() ? first.blockNumber() : 0;
    QTextBlock lastNew = document_->findBlock(position + added);
    const int lastBlock = lastNew.isValid() ? lastNew.blockNumber() : newCount - 1;
    const int newTouched = lastBlock - firstBlock + 1;
    const int oldTouched = newTouched - (newCount - oldCount);
    if (oldTouched < 1 || firstBlock + oldTouched > oldCount) {
        rewrapAll();
    } else if (newTouched == 1 && oldTouched == 1) {
        pane::BlockWraps& wraps = blocks_[std::size_t(firstBlock)];
        const qsizetype length = first.length() - 1;
        const qsizetype from = position - first.position();
        const qsizetype blockAdded = std::min<qsizetype>(added, length - from);
        const qsizetype blockRemoved = std::min<qsizetype>(removed, wraps.length() - from);
        if (from < 0 || from > wraps.length() || blockAdded < 0 || blockRemoved < 0 ||
            wraps.length() - blockRemoved + blockAdded != length) {
            wraps.wrapAll(rulesFor(firstBlock), length);
        } else {
            wraps.edited(rulesFor(firstBlock), length, from, blockRemoved, blockAdded);
        }
    } else {
        const auto at = blocks_.begin() + firstBlock;
        blocks_.erase(at, at + oldTouched);
        blocks_.insert(blocks_.begin() + firstBlock, std::size_t(newTouched), pane::BlockWraps());
        for (int block = firstBlock; block <= lastBlock; ++block) rewrapBlock(block);
    }
    firstRowsStale_ = true;
    updateScrollBars();
    viewport()->update();
    if (QAccessible::isActive()) {
        if (removed == 0 && added > 0) {
            QAccessibleTextInsertEvent inserted(this, position, textOf(position, position + added));
            QAccessible::updateAccessibility(&inserted);
        } else {
            QAccessibleEvent updated(this, QAccessible::TextUpdated);
            QAccessible::updateAccessibility(&updated);
        }
    }
    if (cursor_.position() != lastPosition_ || cursor_.anchor() != lastAnchor_) cursorMoved();
}

// ---- rows

int TextPane::firstRowOf(int block) const {
    if (firstRowsStale_) {
        firstRows_.resize(blocks_.size() + 1);
        int row = 0;
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            firstRows_[b] = row;
            row += wrapMode_ == WidgetWidth ? blocks_[b].lineCount() : 1;
        }
        firstRows_[blocks_.size()] = row;
        firstRowsStale_ = false;
    }
    return firstRows_[std::size_t(block)];
}

int TextPane::rowCount() const { return firstRowOf(int(blocks_.size())); }

TextPane::Row TextPane::rowAt(int row) const {
    firstRowOf(0);
    row = std::clamp(row, 0, std::max(0, rowCount() - 1));
    const auto after = std::upper_bound(firstRows_.begin(), firstRows_.end() - 1, row);
    const int block = std::max(0, int(after - firstRows_.begin()) - 1);
    return {block, wrapMode_ == WidgetWidth ? row - firstRows_[std::size_t(block)] : 0};
}

TextPane::Row TextPane::rowOfPosition(qsizetype position) const {
    const QTextBlock block = document_->findBlock(int(position));
    if (!block.isValid() || std::size_t(block.blockNumber()) >= blocks_.size()) return {};
    const int number = block.blockNumber();
    if (wrapMode_ == NoWrap) return {number, 0};
    return {number, blocks_[std::size_t(number)].lineOf(position - block.position())};
}

int TextPane::rowNumber(Row row) const { return firstRowOf(row.block) + row.line; }

qsizetype TextPane::rowStart(Row row) const {
    const qsizetype block = document_->findBlockByNumber(row.block).position();
    return wrapMode_ == WidgetWidth ? block + blocks_[std::size_t(row.block)].lineStart(row.line) : block;
}

qsizetype TextPane::rowEnd(Row row) const {
    const QTextBlock block = document_->findBlockByNumber(row.block);
    const pane::BlockWraps& wraps = blocks_[std::size_t(row.block)];
    if (wrapMode_ == NoWrap || row.line + 1 >= wraps.lineCount()) return block.position() + block.length() - 1;
    return block.position() + std::max(wraps.lineStart(row.line), wraps.lineEnd(row.line) - 1);
}

qreal TextPane::rowWidth(Row row) const {
    const pane::BlockWraps& wraps = blocks_[std::size_t(row.block)];
    if (wrapMode_ == WidgetWidth) return wraps.lineWidth(row.line);
    qreal width = 0;
    for (int piece = 0; piece < wraps.lineCount(); ++piece) width += wraps.lineWidth(piece);
    return width;
}

TextPane::Span TextPane::spanOf(Row row, qreal left, qreal right) const {
    const qsizetype block = document_->findBlockByNumber(row.block).position();
    const pane::BlockWraps& wraps = blocks_[std::size_t(row.block)];
    if (wrapMode_ == WidgetWidth) return {block + wraps.lineStart(row.line), block + wraps.lineEnd(row.line), 0};
    Span span{-1, block + wraps.length(), 0};
    qreal x = 0;
    for (int piece = 0; piece < wraps.lineCount(); ++piece) {
        const qreal end = x + wraps.lineWidth(piece);
        if (span.from < 0 && (end > left || piece + 1 == wraps.lineCount())) {
            span.from = block + wraps.lineStart(piece);
            span.x = x;
        }
        if (span.from >= 0 && end >= right) {
            span.to = block + wraps.lineEnd(piece);
            break;
        }
        x = end;
    }
    return span;
}

TextPane::Span TextPane::spanAt(qsizetype position) const {
    const Row row = rowOfPosition(position);
    if (wrapMode_ == WidgetWidth) return spanOf(row, 0, 0);
    const QTextBlock block = document_->findBlockByNumber(row.block);
    const pane::BlockWraps& wraps = blocks_[std::size_t(row.block)];
    const int piece = wraps.lineOf(position - block.position());
    qreal x = 0;
    for (int before = 0; before < piece; ++before) x += wraps.lineWidth(before);
    return {block.position() + wraps.lineStart(piece), block.position() + wraps.lineEnd(piece), x};
}

QString TextPane::textOf(qsizetype from, qsizetype to) const {
    if (to <= from) return {};
    // A cursor placed outside an edit block has Qt itemize its whole paragraph once after
    // each change of it; a character at a time costs only the characters.
    if (to - from <= (1 << 16)) {
        QString text(to - from, Qt::Uninitialized);
        for (qsizetype i = from; i < to; ++i) text[i - from] = document_->characterAt(int(i));
        return text;
    }
    QTextCursor cursor(document_);
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

void TextPane::prepare(QTextLayout& layout, const Span& span) const {
    QString text = textOf(span.from, span.to);
    text.replace(QChar::LineSeparator, u' ');
    layout.setText(text);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

qreal TextPane::xOf(qsizetype position) const {
    const Span span = spanAt(position);
    QTextLayout layout;
    prepare(layout, span);
    return span.x + layout.lineAt(0).cursorToX(int(position - span.from));
}

qsizetype TextPane::positionAt(int row, qreal x) const {
    const Row at = rowAt(row);
    const Span span = spanOf(at, x, x);
    QTextLayout layout;
    prepare(layout, span);
    const qsizetype position = span.from + layout.lineAt(0).xToCursor(x - span.x);
    return std::clamp(position, rowStart(at), rowEnd(at));
}

qreal TextPane::lineHeight() const { return QFontMetricsF(font()).lineSpacing(); }

int TextPane::visibleRows() const { return std::max(1, int((viewport()->height() - margin) / lineHeight())); }

QPointF TextPane::contentOffset() const {
    return {margin - horizontalScrollBar()->value(), margin - verticalScrollBar()->value() * lineHeight()};
}

int TextPane::lineNumberOf(qsizetype position) const { return rowNumber(rowOfPosition(position)); }

std::vector<qsizetype> TextPane::lineStartsOf(int block) const {
    std::vector<qsizetype> starts;
    if (block < 0 || std::size_t(block) >= blocks_.size()) return starts;
    const pane::BlockWraps& wraps = blocks_[std::size_t(block)];
    if (wrapMode_ == NoWrap) return {0};
    for (int line = 0; line < wraps.lineCount(); ++line) starts.push_back(wraps.lineStart(line));
    return starts;
}

void TextPane::updateScrollBars() {
    const int rows = rowCount();
    const int shown = visibleRows();
    verticalScrollBar()->setRange(0, std::max(0, rows - shown));
    verticalScrollBar()->setPageStep(shown);
    verticalScrollBar()->setSingleStep(1);
    // Wrapped lines are as wide as the pane, unless it is narrower than any line may be.
    qreal widest = wrapMode_ == WidgetWidth && lineWidth() > wrapWidth_ ? lineWidth() : 0;
    for (int block = 0; wrapMode_ == NoWrap && block < int(blocks_.size()); ++block) {
        widest = std::max(widest, rowWidth({block, 0}));
    }
    widestLine_ = widest;
    const int room = viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(widest + 2 * margin + 1)) - room));
    horizontalScrollBar()->setPageStep(room);
    horizontalScrollBar()->setSingleStep(std::max(1, int(advance(u'x'))));
}

void TextPane::fontChanged() {
    advances_.fill(0);
    rewrapAll();
}

void TextPane::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) fontChanged();
}

void TextPane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const qreal width = std::max<qreal>(1, viewport()->width() - 2 * margin - 1);
    if (width != wrapWidth_) {
        wrapWidth_ = width;
        if (wrapMode_ == WidgetWidth) {
            rewrapAll();
            return;
        }
    }
    updateScrollBars();
}

void TextPane::scrollContentsBy(int, int) { viewport()->update(); }

// ---- painting

void TextPane::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPointF offset = contentOffset();
    const qreal height = lineHeight();
    const qreal left = horizontalScrollBar()->value() - margin;
    const qreal right = left + viewport()->width();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    painter.setPen(palette().color(QPalette::Text));
    const int first = verticalScrollBar()->value();
    const int last = std::min(rowCount(), first + visibleRows() + 2);
    const qsizetype selectionStart = cursor_.selectionStart();
    const qsizetype selectionEnd = cursor_.selectionEnd();
    const qsizetype caret = cursor_.position();
    const Row caretRow = rowOfPosition(caret);
    for (int number = first; number < last; ++number) {
        const Row row = rowAt(number);
        const Span span = spanOf(row, left, right);
        QTextLayout layout;
        const bool caretHere = caretRow.block == row.block && caretRow.line == row.line && caret >= span.from &&
                               caret <= span.to;
        if (caretHere && !preedit_.isEmpty()) layout.setPreeditArea(int(caret - span.from), preedit_);
        prepare(layout, span);
        QList<QTextLayout::FormatRange> formats;
        auto mark = [&](qsizetype from, qsizetype to, const QTextCharFormat& format) {
            from = std::max(from, span.from);
            to = std::min(to, span.to);
            if (to > from) formats.append({int(from - span.from), int(to - from), format});
        };
        for (const QTextEdit::ExtraSelection& extra : extraSelections_) {
            mark(extra.cursor.selectionStart(), extra.cursor.selectionEnd(), extra.format);
        }
        mark(selectionStart, selectionEnd, selected);
        const QPointF at(offset.x() + span.x, offset.y() + number * height);
        layout.draw(&painter, at, formats);
        if (caretHere && hasFocus() && caretShown_ && !readOnly_) {
            layout.drawCursor(&painter, at, int(caret - span.from), 1);
        }
        if (dropPosition_ >= span.from && dropPosition_ <= span.to && rowOfPosition(dropPosition_).line == row.line &&
            rowOfPosition(dropPosition_).block == row.block) {
            layout.drawCursor(&painter, at, int(dropPosition_ - span.from), 1);
        }
    }
}

void TextPane::blinkCaret(bool on) {
    if (blinkTimer_) killTimer(blinkTimer_);
    blinkTimer_ = 0;
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (on && flash > 0) blinkTimer_ = startTimer(flash / 2);
    viewport()->update();
}

void TextPane::timerEvent(QTimerEvent* event) {
    if (event->timerId() != blinkTimer_) return QAbstractScrollArea::timerEvent(event);
    caretShown_ = !caretShown_;
    viewport()->update(cursorRect().adjusted(-2, 0, 2, 0));
}

void TextPane::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    blinkCaret(true);
}

void TextPane::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blinkCaret(false);
}

// ---- the caret

QRect TextPane::cursorRect(const QTextCursor& cursor) const { return cursorRectAt(cursor.position()); }

QRect TextPane::cursorRectAt(qsizetype position) const {
    if (!document_ || blocks_.empty()) return {};
    const QPointF offset = contentOffset();
    const qreal x = offset.x() + xOf(position);
    const qreal y = offset.y() + rowNumber(rowOfPosition(position)) * lineHeight();
    return QRectF(x, y, 1, lineHeight()).toAlignedRect();
}

QTextCursor TextPane::cursorForPosition(const QPoint& at) const {
    const QPointF offset = contentOffset();
    const int row = int(std::floor((at.y() - offset.y()) / lineHeight()));
    QTextCursor cursor(document_);
    if (row < 0) return cursor;
    if (row >= rowCount()) {
        cursor.movePosition(QTextCursor::End);
        return cursor;
    }
    cursor.setPosition(int(positionAt(row, at.x() - offset.x())));
    return cursor;
}

void TextPane::ensureCursorVisible() {
    const int row = lineNumberOf(cursor_.position());
    QScrollBar* bar = verticalScrollBar();
    const int shown = visibleRows();
    if (row < bar->value()) bar->setValue(row);
    else if (row >= bar->value() + shown) bar->setValue(row - shown + 1);
    const qreal x = xOf(cursor_.position()) + margin;
    QScrollBar* across = horizontalScrollBar();
    const int width = viewport()->width();
    if (x < across->value()) across->setValue(int(x) - width / 4);
    else if (x + margin > across->value() + width) across->setValue(int(x + margin) - width + width / 4);
}

void TextPane::centerCursor() {
    verticalScrollBar()->setValue(lineNumberOf(cursor_.position()) - visibleRows() / 2);
    ensureCursorVisible();
}

void TextPane::cursorMoved(bool keepX) {
    if (!keepX) x_ = -1;
    const bool moved = cursor_.position() != lastPosition_;
    const bool selectionChange = cursor_.anchor() != lastAnchor_ || (moved && cursor_.hasSelection()) ||
                                 (lastAnchor_ != lastPosition_ && !cursor_.hasSelection());
    const bool hadSelection = lastAnchor_ != lastPosition_;
    lastPosition_ = cursor_.position();
    lastAnchor_ = cursor_.anchor();
    caretShown_ = true;
    viewport()->update();
    if (QAccessible::isActive()) {
        if (moved) {
            QAccessibleTextCursorEvent caret(this, cursor_.position());
            QAccessible::updateAccessibility(&caret);
        }
        if (selectionChange) {
            QAccessibleTextSelectionEvent selection(this, cursor_.selectionStart(), cursor_.selectionEnd());
            QAccessible::updateAccessibility(&selection);
        }
    }
    if (moved) Q_EMIT cursorPositionChanged();
    if (selectionChange) Q_EMIT selectionChanged();
    if (hadSelection != cursor_.hasSelection()) Q_EMIT copyAvailable(cursor_.hasSelection());
}

void TextPane::setCursor(const QTextCursor& cursor) {
    cursor_ = cursor;
    cursorMoved();
}

void TextPane::setTextCursor(const QTextCursor& cursor) {
    if (cursor.document() != document_) return;
    setCursor(cursor);
    ensureCursorVisible();
}

void TextPane::moveTo(qsizetype position, QTextCursor::MoveMode mode, bool keepX) {
    position = std::clamp<qsizetype>(position, 0, document_->characterCount() - 1);
    cursor_.setPosition(int(position), mode);
    cursorMoved(keepX);
    ensureCursorVisible();
}

qreal TextPane::desiredX() const { return x_ >= 0 ? x_ : xOf(cursor_.position()); }

void TextPane::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode) {
    const qsizetype at = cursor_.position();
    const Row row = rowOfPosition(at);
    switch (operation) {
    case QTextCursor::Left:
    case QTextCursor::PreviousCharacter: moveTo(previousCharacter(at), mode); return;
    case QTextCursor::Right:
    case QTextCursor::NextCharacter: moveTo(nextCharacter(at), mode); return;
    case QTextCursor::WordLeft:
    case QTextCursor::PreviousWord: moveTo(previousWord(at), mode); return;
    case QTextCursor::WordRight:
    case QTextCursor::NextWord: moveTo(nextWord(at), mode); return;
    case QTextCursor::StartOfLine: moveTo(rowStart(row), mode); return;
    case QTextCursor::EndOfLine: moveTo(rowEnd(row), mode); return;
    case QTextCursor::Up:
    case QTextCursor::Down: {
        const int number = rowNumber(row) + (operation == QTextCursor::Up ? -1 : 1);
        if (number < 0) return moveTo(rowStart(row), mode);
        if (number >= rowCount()) return moveTo(rowEnd(row), mode);
        const qreal x = desiredX();
        moveTo(positionAt(number, x), mode, true);
        x_ = x;
        return;
    }
    default: {
        QTextCursor moved = cursor_;
        moved.movePosition(operation, mode);
        cursor_ = moved;
        cursorMoved();
        ensureCursorVisible();
    }
    }
}

qsizetype TextPane::nextCharacter(qsizetype position) const {
    const qsizetype end = document_->characterCount() - 1;
    if (position >= end) return end;
    if (document_->characterAt(int(position)).isHighSurrogate() &&
        document_->characterAt(int(position) + 1).isLowSurrogate()) {
        return position + 2;
    }
    return position + 1;
}

qsizetype TextPane::previousCharacter(qsizetype position) const {
    if (position <= 0) return 0;
    if (position >= 2 && document_->characterAt(int(position) - 1).isLowSurrogate() &&
        document_->characterAt(int(position) - 2).isHighSurrogate()) {
        return position - 2;
    }
    return position - 1;
}

// The start of the next word: past the rest of this one and the spaces after it.
qsizetype TextPane::nextWord(qsizetype position) const {
    const QTextBlock block = document_->findBlock(int(position));
    const qsizetype end = block.position() + block.length() - 1;
    if (position >= end) return nextCharacter(position);
    const QString text = textOf(position, std::min(end, position + 4096));
    qsizetype i = 0;
    const int kind = characterClass(text[0]);
    if (kind != 0) {
        while (i < text.size() && characterClass(text[i]) == kind) ++i;
    }
    while (i < text.size() && characterClass(text[i]) == 0) ++i;
    return position + i;
}

qsizetype TextPane::previousWord(qsizetype position) const {
    const QTextBlock block = document_->findBlock(int(position));
    const qsizetype start = block.position();
    if (position <= start) return previousCharacter(position);
    const qsizetype from = std::max(start, position - 4096);
    const QString text = textOf(from, position);
    qsizetype i = text.size();
    while (i > 0 && characterClass(text[i - 1]) == 0) --i;
    if (i > 0) {
        const int kind = characterClass(text[i - 1]);
        while (i > 0 && characterClass(text[i - 1]) == kind) --i;
    }
    return from + i;
}

QTextCursor TextPane::wordAt(qsizetype position) const {
    const QTextBlock block = document_->findBlock(int(position));
    const qsizetype start = block.position();
    const qsizetype end = start + block.length() - 1;
    const qsizetype from = std::max(start, position - 256);
    const QString text = textOf(from, std::min(end, position + 256));
    qsizetype left = position - from;
    qsizetype right = left;
    const auto kindAt = [&](qsizetype i) { return characterClass(text[i]); };
    const int kind = right < text.size() ? kindAt(right) : (left > 0 ? kindAt(left - 1) : 0);
    while (left > 0 && kindAt(left - 1) == kind) --left;
    while (right < text.size() && kindAt(right) == kind) ++right;
    QTextCursor word(document_);
    word.setPosition(int(from + left));
    word.setPosition(int(from + right), QTextCursor::KeepAnchor);
    return word;
}

// ---- keys

bool TextPane::navigate(QKeyEvent* event) {
    struct Move {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation operation;
        QTextCursor::MoveMode mode;
    };
    static const Move moves[] = {
        {QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::MoveAnchor},
        {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
    };
    for (const Move& move : moves) {
        if (!event->matches(move.key)) continue;
        // An arrow without Shift ends a selection at its side.
        if (cursor_.hasSelection() && move.mode == QTextCursor::MoveAnchor &&
            (move.operation == QTextCursor::Left || move.operation == QTextCursor::Right)) {
            moveTo(move.operation == QTextCursor::Left ? cursor_.selectionStart() : cursor_.selectionEnd(),
                   QTextCursor::MoveAnchor);
            return true;
        }
        moveCursor(move.operation, move.mode);
        return true;
    }
    const bool pageDown = event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage);
    const bool pageUp = event->matches(QKeySequence::MoveToPreviousPage) || event->matches(QKeySequence::SelectPreviousPage);
    if (pageDown || pageUp) {
        const QTextCursor::MoveMode mode =
            event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
        const int step = visibleRows() * (pageUp ? -1 : 1);
        const qreal x = desiredX();
        const int row = lineNumberOf(cursor_.position()) + step;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        if (row < 0) moveTo(0, mode);
        else if (row >= rowCount()) moveTo(document_->characterCount() - 1, mode);
        else moveTo(positionAt(row, x), mode, true);
        x_ = x;
        return true;
    }
    return false;
}

// An edit of the user's in an edit block of its own, so that Qt does not itemize the whole
// paragraph to place the cursor after it; typing (or deleting) on where the last such edit
// ended joins its undo step, as Qt merges a run of typing.
void TextPane::editAtCaret(EditKind kind, const std::function<void()>& edit) {
    const bool goesOn = kind != EditKind::Other && lastEdit_ == kind && lastEditRevision_ == document_->revision() &&
                        lastEditPosition_ == cursor_.position() && !cursor_.hasSelection();
    if (goesOn) cursor_.joinPreviousEditBlock();
    else cursor_.beginEditBlock();
    edit();
    cursor_.endEditBlock();
    lastEdit_ = kind;
    lastEditRevision_ = document_->revision();
    lastEditPosition_ = cursor_.position();
    cursorMoved();
    ensureCursorVisible();
}

void TextPane::insertTyped(const QString& text) {
    editAtCaret(EditKind::Typing, [&] { cursor_.insertText(text); });
}

void TextPane::keyPressEvent(QKeyEvent* event) {
    if (navigate(event)) return;
    if (event->matches(QKeySequence::Copy)) return copy();
    if (event->matches(QKeySequence::SelectAll)) return selectAll();
    if (readOnly_) return event->ignore();
    if (event->matches(QKeySequence::Cut)) return cut();
    if (event->matches(QKeySequence::Paste)) return paste();
    if (event->matches(QKeySequence::Undo)) return undo();
    if (event->matches(QKeySequence::Redo)) return redo();
    const qsizetype at = cursor_.position();
    auto removeTo = [this](qsizetype to) {
        const EditKind kind = cursor_.hasSelection() ? EditKind::Other
                              : to < cursor_.position() ? EditKind::Backspace : EditKind::Delete;
        editAtCaret(kind, [&] {
            if (!cursor_.hasSelection()) cursor_.setPosition(int(to), QTextCursor::KeepAnchor);
            cursor_.removeSelectedText();
        });
    };
    if (event->matches(QKeySequence::DeleteStartOfWord)) return removeTo(previousWord(at));
    if (event->matches(QKeySequence::DeleteEndOfWord)) return removeTo(nextWord(at));
    switch (event->key()) {
    case Qt::Key_Backspace: return removeTo(previousCharacter(at));
    case Qt::Key_Delete: return removeTo(nextCharacter(at));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) break;
        editAtCaret(EditKind::Other, [this] { cursor_.insertBlock(); });
        return;
    default: break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && (text[0].isPrint() || text[0] == u'\t') &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && text[0] != u'\t') {
        insertTyped(text);
        return;
    }
    event->ignore();
}

bool TextPane::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys the pane acts on are the pane's, not the window's shortcuts'.
        auto* key = static_cast<QKeyEvent*>(event);
        static const QKeySequence::StandardKey own[] = {
            QKeySequence::Copy,          QKeySequence::Cut,          QKeySequence::Paste,
            QKeySequence::Undo,          QKeySequence::Redo,         QKeySequence::SelectAll,
            QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
            QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
            QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
            QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord};
        const bool editing = std::any_of(std::begin(own), std::end(own), [&](auto k) { return key->matches(k); });
        const QString text = key->text();
        const bool typing = !text.isEmpty() && text[0].isPrint() &&
                            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (editing || typing || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
            key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// ---- editing

QString TextPane::toPlainText() const { return document_->toPlainText(); }

void TextPane::setPlainText(const QString& text) {
    const bool undoable = document_->isUndoRedoEnabled();
    document_->setUndoRedoEnabled(false);
    document_->setPlainText(text);
    document_->setUndoRedoEnabled(undoable);
    document_->setModified(false);
    cursor_ = QTextCursor(document_);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    lastPosition_ = -1;
    cursorMoved();
}

bool TextPane::isUndoRedoEnabled() const { return document_->isUndoRedoEnabled(); }

void TextPane::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->update();
}

void TextPane::setExtraSelections(const QList<QTextEdit::ExtraSelection>& selections) {
    extraSelections_ = selections;
    viewport()->update();
}

void TextPane::undo() {
    if (readOnly_) return;
    lastEdit_ = EditKind::None;
    document_->undo(&cursor_);
    cursorMoved();
    ensureCursorVisible();
}

void TextPane::redo() {
    if (readOnly_) return;
    lastEdit_ = EditKind::None;
    document_->redo(&cursor_);
    cursorMoved();
    ensureCursorVisible();
}

void TextPane::copy() {
    if (!cursor_.hasSelection()) return;
    QApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

void TextPane::cut() {
    if (readOnly_ || !cursor_.hasSelection()) return;
    copy();
    editAtCaret(EditKind::Other, [this] { cursor_.removeSelectedText(); });
}

void TextPane::paste() {
    if (readOnly_) return;
    const QMimeData* source = QApplication::clipboard()->mimeData();
    if (source && canInsertFromMimeData(source)) insertFromMimeData(source);
}

void TextPane::selectAll() {
    cursor_.movePosition(QTextCursor::Start);
    cursor_.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursorMoved();
}

void TextPane::clear() {
    cursor_.select(QTextCursor::Document);
    cursor_.removeSelectedText();
    cursorMoved();
}

QMimeData* TextPane::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    mime->setText(selectionText(cursor_));
    return mime;
}

bool TextPane::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void TextPane::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    editAtCaret(EditKind::Other, [&] { cursor_.insertText(source->text()); });
}

QMenu* TextPane::createStandardContextMenu(const QPoint&) {
    auto* menu = new QMenu(this);
    auto add = [&](const char* name, const char* text, const QKeySequence& keys, bool enabled, auto slot) {
        QAction* action = menu->addAction(QCoreApplication::translate("QWidgetTextControl", text), this, slot);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setEnabled(enabled);
        return action;
    };
    const bool selected = cursor_.hasSelection();
    if (!readOnly_) {
        add("edit-undo", "&Undo", QKeySequence::Undo, document_->isUndoAvailable(), &TextPane::undo);
        add("edit-redo", "&Redo", QKeySequence::Redo, document_->isRedoAvailable(), &TextPane::redo);
        menu->addSeparator();
        add("edit-cut", "Cu&t", QKeySequence::Cut, selected, &TextPane::cut);
    }
    add("edit-copy", "&Copy", QKeySequence::Copy, selected, &TextPane::copy);
    if (!readOnly_) {
        const QMimeData* clipboard = QApplication::clipboard()->mimeData();
        add("edit-paste", "&Paste", QKeySequence::Paste, clipboard && canInsertFromMimeData(clipboard), &TextPane::paste);
        add("edit-delete", "Delete", QKeySequence(), selected,
            [this] { editAtCaret(EditKind::Other, [this] { cursor_.removeSelectedText(); }); });
    }
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, !document_->isEmpty(), &TextPane::selectAll);
    return menu;
}

void TextPane::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- the mouse

void TextPane::mousePressEvent(QMouseEvent* event) {
    const qsizetype at = cursorForPosition(event->position().toPoint()).position();
    QClipboard* clipboard = QApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !readOnly_) {
        // The window system's selection goes in where the middle button is pressed.
        const QMimeData* selection = clipboard->mimeData(QClipboard::Selection);
        if (!selection || !canInsertFromMimeData(selection)) return;
        setFocus(Qt::MouseFocusReason);
        moveTo(at, QTextCursor::MoveAnchor);
        insertFromMimeData(selection);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    pressedAt_ = event->position().toPoint();
    // A third click soon after a double click selects the whole line.
    if (doubleClicked_ && event->timestamp() - doubleClickedAt_ < ulong(QApplication::doubleClickInterval()) &&
        (pressedAt_ - doubleClickedWhere_).manhattanLength() < QApplication::startDragDistance()) {
        QTextCursor line(document_);
        const QTextBlock block = document_->findBlock(int(at));
        line.setPosition(block.position());
        line.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        setCursor(line);
        doubleClicked_ = false;
        return;
    }
    doubleClicked_ = false;
    if (cursor_.hasSelection() && at >= cursor_.selectionStart() && at < cursor_.selectionEnd() &&
        !(event->modifiers() & Qt::ShiftModifier)) {
        mayDrag_ = true;
        return;
    }
    moveTo(at, event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    selecting_ = true;
}

void TextPane::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (mayDrag_) {
        if ((event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            mayDrag_ = false;
            startDrag();
        }
        return;
    }
    if (selecting_) moveTo(cursorForPosition(event->position().toPoint()).position(), QTextCursor::KeepAnchor);
}

void TextPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (mayDrag_) moveTo(cursorForPosition(event->position().toPoint()).position(), QTextCursor::MoveAnchor);
    mayDrag_ = false;
    selecting_ = false;
    if (cursor_.hasSelection() && QApplication::clipboard()->supportsSelection()) {
        QApplication::clipboard()->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
    }
}

void TextPane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    setCursor(wordAt(cursorForPosition(event->position().toPoint()).position()));
    selecting_ = false;
    doubleClicked_ = true;
    doubleClickedAt_ = event->timestamp();
    doubleClickedWhere_ = event->position().toPoint();
}

void TextPane::startDrag() {
    auto* drag = new QDrag(this);
    drag->setMimeData(createMimeDataFromSelection());
    const Qt::DropActions actions = readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction;
    const Qt::DropAction done = drag->exec(actions, readOnly_ ? Qt::CopyAction : Qt::MoveAction);
    if (done == Qt::MoveAction && drag->target() != viewport() && drag->target() != this) {
        cursor_.removeSelectedText();
        cursorMoved();
    }
}

void TextPane::dragEnterEvent(QDragEnterEvent* event) {
    if (readOnly_ || !canInsertFromMimeData(event->mimeData())) return event->ignore();
    event->acceptProposedAction();
}

void TextPane::dragMoveEvent(QDragMoveEvent* event) {
    if (readOnly_ || !canInsertFromMimeData(event->mimeData())) return event->ignore();
    dropPosition_ = cursorForPosition(event->position().toPoint()).position();
    viewport()->update();
    event->acceptProposedAction();
}

void TextPane::dragLeaveEvent(QDragLeaveEvent*) {
    dropPosition_ = -1;
    viewport()->update();
}

void TextPane::dropEvent(QDropEvent* event) {
    dropPosition_ = -1;
    if (readOnly_ || !canInsertFromMimeData(event->mimeData())) return event->ignore();
    const qsizetype at = cursorForPosition(event->position().toPoint()).position();
    const bool moving = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (moving && at >= cursor_.selectionStart() && at <= cursor_.selectionEnd()) {
        event->ignore();
        viewport()->update();
        return;
    }
    QTextCursor target(document_);
    target.setPosition(int(at));
    target.beginEditBlock();
    if (moving) cursor_.removeSelectedText();
    const qsizetype start = target.position();
    target.insertText(event->mimeData()->text());
    target.endEditBlock();
    target.setPosition(int(start), QTextCursor::KeepAnchor);
    setCursor(target);
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

// ---- input methods

void TextPane::inputMethodEvent(QInputMethodEvent* event) {
    if (readOnly_) return event->ignore();
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        cursor_.beginEditBlock();
        if (event->replacementLength() > 0) {
            const int from = cursor_.position() + event->replacementStart();
            cursor_.setPosition(from);
            cursor_.setPosition(from + event->replacementLength(), QTextCursor::KeepAnchor);
        }
        cursor_.insertText(event->commitString());
        cursor_.endEditBlock();
        cursorMoved();
        ensureCursorVisible();
    }
    preedit_ = event->preeditString();
    viewport()->update();
    event->accept();
}

QVariant TextPane::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QTextBlock block = cursor_.block();
    const qsizetype window = 512;  // of the text around the caret an input method is told
    const qsizetype from = std::max<qsizetype>(block.position(), cursor_.position() - window);
    switch (query) {
    case Qt::ImEnabled: return !readOnly_;
    case Qt::ImFont: return font();
    case Qt::ImCursorRectangle: return cursorRect().translated(viewport()->pos());
    case Qt::ImAnchorRectangle: {
        QTextCursor anchor(document_);
        anchor.setPosition(cursor_.anchor());
        return cursorRect(anchor).translated(viewport()->pos());
    }
    case Qt::ImCursorPosition: return int(cursor_.position() - from);
    case Qt::ImAnchorPosition: return int(std::clamp<qsizetype>(cursor_.anchor() - from, 0, 2 * window));
    case Qt::ImAbsolutePosition: return cursor_.position();
    case Qt::ImSurroundingText:
        return textOf(from, std::min<qsizetype>(block.position() + block.length() - 1, cursor_.position() + window));
    case Qt::ImCurrentSelection: return cursor_.selectedText();
    case Qt::ImTextBeforeCursor: return textOf(from, cursor_.position());
    case Qt::ImTextAfterCursor:
        return textOf(cursor_.position(),
                      std::min<qsizetype>(block.position() + block.length() - 1, cursor_.position() + window));
    case Qt::ImHints: return int(inputMethodHints());
    case Qt::ImReadOnly: return readOnly_;
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- accessibility

namespace {

// What a screen reader reads of a pane: its name, its text, the caret and the selection.
class AccessiblePane : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit AccessiblePane(TextPane* pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return pane()->toPlainText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !pane()->isReadOnly();
        state.readOnly = pane()->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* start, int* end) const override {
        const QTextCursor cursor = pane()->textCursor();
        if (index != 0 || !cursor.hasSelection()) {
            *start = *end = 0;
            return;
        }
        *start = cursor.selectionStart();
        *end = cursor.selectionEnd();
    }
    int selectionCount() const override { return pane()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        QTextCursor cursor = pane()->textCursor();
        cursor.clearSelection();
        pane()->setTextCursor(cursor);
    }
    void setSelection(int, int start, int end) override {
        QTextCursor cursor(pane()->document());
        cursor.setPosition(clamped(start));
        cursor.setPosition(clamped(end), QTextCursor::KeepAnchor);
        pane()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return pane()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor(pane()->document());
        cursor.setPosition(clamped(position));
        pane()->setTextCursor(cursor);
    }
    QString text(int start, int end) const override {
        QTextCursor cursor(pane()->document());
        cursor.setPosition(clamped(start));
        cursor.setPosition(clamped(end), QTextCursor::KeepAnchor);
        return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }
    int characterCount() const override { return pane()->document()->characterCount() - 1; }
    QRect characterRect(int offset) const override {
        QTextCursor cursor(pane()->document());
        cursor.setPosition(clamped(offset));
        QRect rect = pane()->cursorRect(cursor);
        rect.setWidth(pane()->fontMetrics().averageCharWidth());
        return QRect(pane()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return pane()->cursorForPosition(pane()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int start, int) override {
        QTextCursor cursor = pane()->textCursor();
        cursor.setPosition(clamped(start));
        pane()->setTextCursor(cursor);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset + 1;
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (pane()->isReadOnly()) return;
        QTextCursor cursor(pane()->document());
        cursor.setPosition(clamped(start));
        cursor.setPosition(clamped(end), QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }

private:
    TextPane* pane() const { return static_cast<TextPane*>(widget()); }
    int clamped(int position) const { return std::clamp(position, 0, characterCount()); }
};

QAccessibleInterface* accessiblePane(const QString& className, QObject* object) {
    if (className == QLatin1String("ui::TextPane") && object && object->isWidgetType()) {
        if (auto* pane = qobject_cast<TextPane*>(object)) return new AccessiblePane(pane);
    }
    return nullptr;
}

const bool accessibleFactoryInstalled = [] {
    QAccessible::installFactory(accessiblePane);
    return true;
}();

}  // namespace

}  // namespace ui

#include "TextPane.moc"
