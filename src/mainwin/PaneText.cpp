/*
 * Replaces a pane's text by changing just the stretch that differs, leaving the text around it in
 * place. changedPart() finds that stretch, replacePart() swaps it through a cursor, and the two
 * rewrite functions differ in what becomes of the undo history. Equal texts leave the document
 * untouched. placeCaret() sets the caret separately, within the bounds of the text.
 */
#include "mainwin/PaneText.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace pane {

ChangedPart changedPart(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    // The suffix may not run into the prefix. From "aa" to "aaa" the prefix is 2, so the suffix
    // stays 0 and one character is inserted at 2; without the limit the removed length would be
    // -2.
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    return {prefix, before.size() - prefix - suffix, prefix, after.size() - prefix - suffix};
}

namespace {

void replacePart(QTextCursor& cursor, const ChangedPart& part, const QString& text) {
    cursor.setPosition(int(part.start));
    cursor.setPosition(int(part.start + part.removed), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(part.insertedFrom, part.inserted));
}

}  // namespace

void rewriteAsPartOfLastEdit(QPlainTextEdit* pane, const QString& text) {
    const ChangedPart part = changedPart(pane->toPlainText(), text);
    if (part.none()) return;
    QTextCursor cursor(pane->document());
    // Joins the previous undo step, so one undo takes back the user's edit together with this
    // rewrite.
    cursor.joinPreviousEditBlock();
    replacePart(cursor, part, text);
    cursor.endEditBlock();
}

void rewriteWithoutUndo(QPlainTextEdit* pane, const QString& text) {
    QTextDocument* document = pane->document();
    const ChangedPart part = changedPart(pane->toPlainText(), text);
    if (part.none()) return;
    // Switching undo off also clears the history, so earlier steps cannot be replayed against text
    // they no longer fit.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    replacePart(cursor, part, text);
    document->setUndoRedoEnabled(true);
}

void placeCaret(QPlainTextEdit* pane, qsizetype position) {
    QTextCursor cursor = pane->textCursor();
    // The count includes the final paragraph mark: "abc" counts 4, and its last caret position is
    // 3.
    const int end = std::max(0, pane->document()->characterCount() - 1);
    cursor.setPosition(int(std::clamp<qsizetype>(position, 0, end)));
    pane->setTextCursor(cursor);
}

}  // namespace pane
