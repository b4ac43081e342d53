// Edit commands: they act on the pane that has, or last had, the focus.
#include "mainwin/MainWindow.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <new>

#include "engine/EngineErrors.h"
#include "platform/text/TextCase.h"
#include "platform/ui/PaneText.h"

void MainWindow::undo() { activePane_->undo(); }

namespace {

// The selection with line breaks as "\n" and, as the pane would copy it, plain spaces.
QString selectionForClipboard(const QTextCursor& cursor) {
    return engine::morse::plainSpaces(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

}  // namespace

void MainWindow::cut() {
    QTextCursor cursor = activePane_->textCursor();
    QGuiApplication::clipboard()->setText(selectionForClipboard(cursor));
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        activePane_->setTextCursor(cursor);
    }
}

void MainWindow::copy() {
    QGuiApplication::clipboard()->setText(selectionForClipboard(activePane_->textCursor()));
}

void MainWindow::paste() {
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty()) typeIntoActivePane(text);
}

void MainWindow::selectAll() { activePane_->selectAll(); }

// The date and the time with the seconds and the time zone's name.
void MainWindow::insertDateTime() {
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
void MainWindow::typeIntoActivePane(const QString& text) {
    QTextCursor cursor = activePane_->textCursor();
    bool editing = false;
    const int length = activePane_->document()->characterCount();
    try {
        const QString typed = text::upperCased(text);
        pane::ensureRoomToLayOut(typed, cursor.block().length());
        cursor.beginEditBlock();
        editing = true;
        cursor.insertText(typed);
        cursor.endEditBlock();
    } catch (const std::bad_alloc&) {
        if (editing) cursor.endEditBlock();
        if (activePane_->document()->characterCount() != length) activePane_->undo();  // the part that went in
        reportPassProblem(engine::outOfStringSpace().description);
        return;
    }
    activePane_->setTextCursor(cursor);
}
