#pragma once

#include "platform/ui/WrappedLines.h"
#include "platform/ui/pane/LineWraps.h"

#include <QAbstractScrollArea>
#include <QTextCursor>
#include <QInputMethodEvent>
#include <QTextEdit>

#include <array>
#include <functional>
#include <vector>

class QMenu;
class QMimeData;
class QTextDocument;
class QTextLayout;

namespace ui {

// A plain text pane whose cost does not grow with the length of a line: its text is a
// QTextDocument (so undo, cursors, find and the document's signals work as anywhere), but the
// pane wraps the document's paragraphs itself, keeping where their lines start from one edit
// to the next, and lays out only the lines in view. It offers what the program uses of a plain
// text edit under the same names.
class TextPane : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText NOTIFY textChanged USER true)
public:
    enum LineWrapMode { NoWrap, WidgetWidth };

    explicit TextPane(QWidget* parent = nullptr);
    ~TextPane() override;

    QTextDocument* document() const { return document_; }
    // Shows `document` (which the pane does not take over) instead of its own.
    void setDocument(QTextDocument* document);
    // Lines wrap only at `places` (or where they are full, where a line holds none).
    void setWrapPlaces(WrapPlaces places);
    // Keeps the lines as they are wrapped, for an owner of the places that is going away.
    void forgetWrapPlaces() { places_ = nullptr; }
    void setLineWrapMode(LineWrapMode mode);
    LineWrapMode lineWrapMode() const { return wrapMode_; }
    void setWordWrapMode(QTextOption::WrapMode) {}  // lines wrap at the wrap places

    QString toPlainText() const;
    void setPlainText(const QString& text);
    QTextCursor textCursor() const { return cursor_; }
    void setTextCursor(const QTextCursor& cursor);
    void moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    QList<QTextEdit::ExtraSelection> extraSelections() const { return extraSelections_; }
    void setExtraSelections(const QList<QTextEdit::ExtraSelection>& selections);
    QRect cursorRect() const { return cursorRect(cursor_); }
    QRect cursorRect(const QTextCursor& cursor) const;
    // Where the caret would be shown at `position`, with no cursor placed there (placing one
    // after a change has Qt itemize the whole paragraph).
    QRect cursorRectAt(qsizetype position) const;
    QTextCursor cursorForPosition(const QPoint& at) const;
    void ensureCursorVisible();
    void centerCursor();
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    bool tabChangesFocus() const { return true; }
    void setTabChangesFocus(bool) {}  // Tab always moves the focus on: a pane holds no tabs
    bool isUndoRedoEnabled() const;

    // The shown line (counted from the document's start, as the vertical scroll bar counts)
    // that holds `position`.
    int lineNumberOf(qsizetype position) const;
    // Where the shown lines of `block` start, within the block.
    std::vector<qsizetype> lineStartsOf(int block) const;

    QMenu* createStandardContextMenu(const QPoint& at);
    // The mime data a copy or a drag of the selection carries.
    virtual QMimeData* createMimeDataFromSelection() const;
    virtual bool canInsertFromMimeData(const QMimeData* source) const;
    virtual void insertFromMimeData(const QMimeData* source);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public Q_SLOTS:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void clear();

Q_SIGNALS:
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged();
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    void copyAvailable(bool available);
    void modificationChanged(bool modified);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // A piece of one shown line: [from, to) of the document, starting `x` from the line's left.
    struct Span {
        qsizetype from = 0;
        qsizetype to = 0;
        qreal x = 0;
    };
    struct Row {
        int block = 0;
        int line = 0;  // of the block's lines; with no wrapping, the block is one shown line
    };

    void connectDocument();
    void contentsChange(int position, int removed, int added);
    void rewrapAll();
    void rewrapBlock(int block);
    pane::WrapRules rulesFor(int block) const;
    qreal advance(QChar c) const;
    qreal lineWidth() const;
    void fontChanged();
    void updateScrollBars();
    void layoutChanged();

    int rowCount() const;
    int firstRowOf(int block) const;
    Row rowAt(int row) const;
    Row rowOfPosition(qsizetype position) const;
    int rowNumber(Row row) const;
    qsizetype rowStart(Row row) const;  // in the document
    qsizetype rowEnd(Row row) const;    // before the block's end or the next line's start
    qreal rowWidth(Row row) const;
    Span spanOf(Row row, qreal left, qreal right) const;
    Span spanAt(qsizetype position) const;
    QString textOf(qsizetype from, qsizetype to) const;
    void prepare(QTextLayout& layout, const Span& span) const;
    qreal xOf(qsizetype position) const;  // from the line's left
    qsizetype positionAt(int row, qreal x) const;
    QPointF contentOffset() const;
    qreal lineHeight() const;
    int visibleRows() const;

    void setCursor(const QTextCursor& cursor);
    void cursorMoved(bool keepX = false);
    void moveTo(qsizetype position, QTextCursor::MoveMode mode, bool keepX = false);
    qsizetype nextCharacter(qsizetype position) const;
    qsizetype previousCharacter(qsizetype position) const;
    qsizetype nextWord(qsizetype position) const;
    qsizetype previousWord(qsizetype position) const;
    QTextCursor wordAt(qsizetype position) const;
    bool navigate(QKeyEvent* event);
    enum class EditKind { None, Typing, Backspace, Delete, Other };
    void editAtCaret(EditKind kind, const std::function<void()>& edit);
    void insertTyped(const QString& text);
    qreal desiredX() const;
    void blinkCaret(bool on);
    void startDrag();

    QTextDocument* document_ = nullptr;
    QTextDocument* ownDocument_ = nullptr;
    QTextCursor cursor_;
    QList<QTextEdit::ExtraSelection> extraSelections_;
    WrapPlaces places_;
    LineWrapMode wrapMode_ = WidgetWidth;
    bool readOnly_ = false;
    std::vector<pane::BlockWraps> blocks_;
    mutable std::vector<int> firstRows_;  // of each block, and after the last the row count
    mutable bool firstRowsStale_ = true;
    mutable std::array<qreal, 1 << 16> advances_{};
    qreal wrapWidth_ = 0;
    qreal widestLine_ = 0;
    qreal x_ = -1;  // kept across Up and Down
    int lastPosition_ = 0;
    int lastAnchor_ = 0;
    bool caretShown_ = true;
    int blinkTimer_ = 0;
    QPoint pressedAt_;
    bool doubleClicked_ = false;
    ulong doubleClickedAt_ = 0;  // the time of the double click's event
    QPoint doubleClickedWhere_;
    bool mayDrag_ = false;
    bool selecting_ = false;
    qsizetype dropPosition_ = -1;
    EditKind lastEdit_ = EditKind::None;
    int lastEditRevision_ = -1;
    qsizetype lastEditPosition_ = -1;
    QString preedit_;
    QList<QInputMethodEvent::Attribute> preeditAttributes_;
};

}  // namespace ui
