#pragma once

#include <QString>

namespace ui {
class TextPane;
}

// Programmatic rewrites of a pane. Only the part between the common beginning and the common
// end of the old and the new text is replaced, so the rest of the document keeps its layout,
// and a long text costs little more than the change itself.
namespace pane {

struct ChangedPart {
    qsizetype start = 0;         // first differing character
    qsizetype removed = 0;       // characters of the old text replaced
    qsizetype insertedFrom = 0;  // where the replacement starts in the new text
    qsizetype inserted = 0;      // characters of the new text inserted
    bool none() const { return removed == 0 && inserted == 0; }
};

// The smallest middle part to replace so that `before` becomes `after`.
ChangedPart changedPart(const QString& before, const QString& after);

// The pane's text, exactly as QPlainTextEdit::toPlainText() gives it. The text is kept with
// the pane from one call (or one rewrite below) to the next and read from the document again
// only after the document has changed, so a pass reads each long pane at most once.
QString plainText(ui::TextPane* pane);

// The pane's text as the document holds it: line breaks as "\n", but no-break spaces and line
// separators as they are. The rewrites below compare with it.
QString rawText(ui::TextPane* pane);

// Rewrites the active pane (the pass upper-cases it) as part of the user's last edit, so
// that one undo takes back both the typing and its upper-casing.
void rewriteAsPartOfLastEdit(ui::TextPane* pane, const QString& text);

// Rewrites the passive pane with the converted text as one undo step of that pane, so that a
// pass that overwrites what the user typed there can be taken back with its undo. A text that
// cannot be laid out throws std::bad_alloc (see ensureRoomToLayOut), and the pane stays as it was.
void rewriteAsUndoStep(ui::TextPane* pane, const QString& text);


// Throws std::bad_alloc when the memory that laying out `text` in a pane takes is not there.
// Qt lays out a paragraph whole, and its layout does not survive a failed allocation (it
// writes through the null pointer): the room a paragraph as long as the longest of `text`
// (and the `joined` characters of the paragraph it goes into) needs is taken and given back
// first, so that such a text is refused before it goes in.
void ensureRoomToLayOut(QStringView text, qsizetype joined = 0);

// `text` as a pane gives it back once it was put in: a no-break space reads back as a space,
// the line and paragraph separators and the frame marks as a line end.
QString readBack(QString text);

// Puts the caret at `position` (clamped to the text) with nothing selected.
void placeCaret(ui::TextPane* pane, qsizetype position);

}  // namespace pane
