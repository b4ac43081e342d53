// Edit commands: they act on the pane that has, or last had, the focus.
#include "mainwin/MainWindow.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>

void MainWindow::undo() { activePane_->undo(); }

void MainWindow::cut() {
    QTextCursor cursor = activePane_->textCursor();
    QGuiApplication::clipboard()->setText(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        activePane_->setTextCursor(cursor);
    }
}

void MainWindow::copy() {
    QGuiApplication::clipboard()->setText(
        activePane_->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

void MainWindow::paste() {
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty()) typeIntoActivePane(text);
}

void MainWindow::selectAll() { activePane_->selectAll(); }

void MainWindow::insertDateTime() {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    typeIntoActivePane(locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                       locale.toString(now.time(), QLocale::LongFormat));
}

void MainWindow::typeIntoActivePane(const QString& text) {
    QTextCursor cursor = activePane_->textCursor();
    cursor.insertText(text);
    activePane_->setTextCursor(cursor);
}
