#include "mainwin/LivePaneConversion.h"

#include "engine/EngineErrors.h"
#include "engine/ConversionPass.h"
#include "platform/text/TextCase.h"
#include "platform/ui/PaneText.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

qsizetype lengthOf(const QTextDocument* document) { return qsizetype(document->characterCount()) - 1; }

// The characters [from, to) as the document holds them, with block ends as "\n".
QString textBetween(QTextDocument* document, qsizetype from, qsizetype to) {
    if (from == to) return {};
    QTextCursor cursor(document);
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void replaceBetween(QTextCursor& cursor, qsizetype from, qsizetype to, const QString& text) {
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

// Whether `at` falls between the halves of a surrogate pair.
bool splitsPair(const QTextDocument* document, qsizetype at) {
    if (at <= 0 || at >= lengthOf(document)) return false;
    return document->characterAt(int(at - 1)).isHighSurrogate() && document->characterAt(int(at)).isLowSurrogate();
}

// Lines as the forms of Morse see them: they end at CR or LF.
bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

qsizetype lineStartBefore(QStringView text, qsizetype at) {
    while (at > 0 && !isLineBreak(text[at - 1])) --at;
    return at;
}

qsizetype lineEndFrom(QStringView text, qsizetype at) {
    while (at < text.size() && !isLineBreak(text[at])) ++at;
    return at;
}

}  // namespace

LivePaneConversion::FileStamp LivePaneConversion::FileStamp::of(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {info.size(), info.lastModified(), info.metadataChangeTime()};
}

LivePaneConversion::LivePaneConversion(Source source, const engine::ConversionPass& pass)
    : source_(std::move(source)), conversion_(pass) {}

QString LivePaneConversion::display(QStringView output) const {
    return engine::outOfMemoryIsAnError([&] {
        return source_.morsePassive ? engine::morse::breakAtWordGapsOnly(output, source_.layout) : output.toString();
    });
}

QString LivePaneConversion::reset(const QString& activeText) {
    conversion_.reset(activeText);
    return display(conversion_.output());
}

qsizetype LivePaneConversion::upperCaseBetween(QTextDocument* document, qsizetype from, qsizetype to) {
    if (splitsPair(document, from)) --from;
    if (splitsPair(document, to)) ++to;
    const QString piece = textBetween(document, from, to);
    const QString upper = text::upperCased(piece);
    if (upper == piece) return to;
    QTextCursor cursor(document);
    cursor.joinPreviousEditBlock();
    replaceBetween(cursor, from, to, upper);
    cursor.endEditBlock();
    return from + upper.size();
}

bool LivePaneConversion::follow(QTextDocument* active, QTextDocument* passive, const DocumentEdit& edit, bool upperCase) {
    const qsizetype oldLength = conversion_.input().size();
    const qsizetype newLength = lengthOf(active);
    if (edit.position < 0 || edit.removed < 0 || edit.position > oldLength) return false;
    // An edit that reaches the end of the document counts the document's closing block end too.
    const qsizetype removed = std::min<qsizetype>(edit.removed, oldLength - edit.position);
    const qsizetype added = newLength - (oldLength - removed);
    if (added < 0 || edit.position + added > newLength) return false;
    if (lengthOf(passive) != conversion_.output().size()) return false;

    // Whole characters are converted: a pair that the edit cut or joined is taken whole.
    qsizetype from = edit.position;
    qsizetype to = edit.position + added;
    if (splitsPair(active, from)) --from;
    if (splitsPair(active, to)) ++to;
    const qsizetype replaced = edit.position + removed + (to - edit.position - added) - from;

    if (upperCase) {
        const qsizetype before = lengthOf(active);
        const qsizetype end = upperCaseBetween(active, from, to);
        if (lengthOf(active) != before - (to - from) + (end - from)) return false;
        to = end;
    }
    const engine::TextEdit change = conversion_.apply({from, replaced, pane::readBack(textBetween(active, from, to))});
    return splice(passive, change);
}

// The change of the result goes into the passive pane. A Morse pane shows whole lines
// otherwise than the result has them (see display()), so its change is worked out on the lines
// the result's change touches and cut down to what differs from what the pane shows.
bool LivePaneConversion::splice(QTextDocument* passive, const engine::TextEdit& change) {
    if (change.isEmpty()) return true;
    const QString& output = conversion_.output();
    engine::TextEdit shown = change;
    if (source_.morsePassive) {
        const qsizetype insertedEnd = change.position + change.inserted.size();
        const qsizetype from = lineStartBefore(output, change.position);
        const qsizetype to = lineEndFrom(output, insertedEnd);
        const qsizetype oldTo = to - insertedEnd + change.position + change.removed;
        shown = engine::TextEdit::between(textBetween(passive, from, oldTo), display(QStringView(output).sliced(from, to - from)));
        shown.position += from;
        if (shown.isEmpty()) return true;
    }
    pane::ensureRoomToLayOut(shown.inserted, passive->findBlock(int(shown.position)).length());
    QTextCursor cursor(passive);
    cursor.beginEditBlock();
    replaceBetween(cursor, shown.position, shown.position + shown.removed, shown.inserted);
    cursor.endEditBlock();
    return lengthOf(passive) == output.size();
}
