// Edit commands: they act on the pane that has, or last had, the focus.
#include "mainwin/frmMain.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>

void frmMain::EditUndo() { ActiveBox->undo(); }

void frmMain::EditCut() {
    QTextCursor cursor = ActiveBox->textCursor();
    // Qt separates the lines of a selection with U+2029, which other programs may not take as a
    // line end, so "A" above "B" is copied as "A\nB".
    QGuiApplication::clipboard()->setText(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        ActiveBox->setTextCursor(cursor);
    }
}

void frmMain::EditCopy() {
    QGuiApplication::clipboard()->setText(
        ActiveBox->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

void frmMain::EditPaste() {
    const QString text = QGuiApplication::clipboard()->text();
    // Inserting an empty text would still delete the selection, for example when the clipboard
    // holds only a picture.
    if (!text.isEmpty()) TypeIntoActivePane(text);
}

void frmMain::EditSelectAll() { ActiveBox->selectAll(); }

void frmMain::EditPasteDateTime() {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    TypeIntoActivePane(locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                       locale.toString(now.time(), QLocale::LongFormat));
}

void frmMain::TypeIntoActivePane(const QString& text) {
    QTextCursor cursor = ActiveBox->textCursor();
    cursor.insertText(text);
    // textCursor() returned a copy; setting it back puts the pane's caret behind the inserted
    // text.
    ActiveBox->setTextCursor(cursor);
}
