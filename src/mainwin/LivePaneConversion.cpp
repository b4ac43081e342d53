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

// The characters [from, to) as the document holds them, with block ends as "\n". A short
// piece is read a character at a time: a cursor placed there would have Qt itemize the whole
// paragraph around it once after each change, which in a paragraph of millions of characters
// costs far more than the piece.
QString textBetween(QTextDocument* document, qsizetype from, qsizetype to) {
    if (from == to) return {};
    if (to - from <= (1 << 16)) {
        QString text(to - from, Qt::Uninitialized);
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = document->characterAt(int(i));
            text[i - from] = c == QChar::ParagraphSeparator ? QChar(u'\n') : c;
        }
        return text;
    }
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

// A line longer than this is shown again around a change only, not whole.
constexpr qsizetype kShownAround = 4096;
// How much of the line before and after the part is read with it, so that the part reads as
// in the whole line.
constexpr qsizetype kPartContext = 512;

// The start of the line of `at`, or -1 when it lies more than `most` characters back.
qsizetype lineStartWithin(QStringView text, qsizetype at, qsizetype most) {
    const qsizetype limit = std::max<qsizetype>(0, at - most);
    while (at > limit && !isLineBreak(text[at - 1])) --at;
    return at > 0 && !isLineBreak(text[at - 1]) ? -1 : at;
}

qsizetype lineEndWithin(QStringView text, qsizetype at, qsizetype most) {
    const qsizetype limit = std::min(text.size(), at + most);
    while (at < limit && !isLineBreak(text[at])) ++at;
    return at < text.size() && !isLineBreak(text[at]) ? -1 : at;
}

}  // namespace

LivePaneConversion::FileStamp LivePaneConversion::FileStamp::of(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {info.size(), info.lastModified(), info.metadataChangeTime()};
}

LivePaneConversion::LivePaneConversion(Source source, const engine::ConversionPass& pass)
    : source_(std::move(source)), pass_(pass), conversion_(pass) {}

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

bool LivePaneConversion::absorb(QTextDocument* active, const DocumentEdit& edit) {
    const qsizetype oldLength = conversion_.input().size();
    const qsizetype newLength = lengthOf(active);
    if (edit.position < 0 || edit.removed < 0 || edit.position > oldLength) return false;
    const qsizetype removed = std::min<qsizetype>(edit.removed, oldLength - edit.position);
    const qsizetype added = newLength - (oldLength - removed);
    if (added < 0 || edit.position + added > newLength) return false;
    qsizetype from = edit.position;
    qsizetype to = edit.position + added;
    if (splitsPair(active, from)) --from;
    if (splitsPair(active, to)) ++to;
    const qsizetype replaced = edit.position + removed + (to - edit.position - added) - from;
    conversion_.apply({from, replaced, pane::readBack(textBetween(active, from, to))});
    return true;
}

// The change of the result goes into the passive pane. A Morse pane shows whole lines
// otherwise than the result has them (see display()), so its change is worked out on the lines
// the result's change touches and cut down to what differs from what the pane shows.
// In a long line the Morse pane's change is worked out on a part of the line around the
// result's change; taken only when what the part shows differs from the pane well inside the
// part, where the rest of the line does not change how it reads. Nothing when the line is short
// or the part does not tell.
std::optional<engine::TextEdit> LivePaneConversion::shownAround(QTextDocument* passive, const engine::TextEdit& change) const {
    const QString& output = conversion_.output();
    const qsizetype insertedEnd = change.position + change.inserted.size();
    if (change.inserted.size() > kShownAround || change.removed > kShownAround) return std::nullopt;
    const qsizetype lineStart = lineStartWithin(output, change.position, kShownAround + kPartContext);
    const qsizetype lineEnd = lineEndWithin(output, insertedEnd, kShownAround + kPartContext);
    if (lineStart >= 0 && lineEnd >= 0) return std::nullopt;  // a short line is shown whole
    // The part is read with some of the line before and after it, which is then left off (the
    // display of Morse keeps its length: it only makes spaces no-break ones).
    const qsizetype from = lineStart >= 0 ? lineStart : change.position - kShownAround;
    const qsizetype to = lineEnd >= 0 ? lineEnd : insertedEnd + kShownAround;
    const qsizetype readFrom = lineStart >= 0 ? from : from - kPartContext;
    const qsizetype readTo = lineEnd >= 0 ? to : to + kPartContext;
    const QString read = display(QStringView(output).sliced(readFrom, readTo - readFrom));
    if (read.size() != readTo - readFrom) return std::nullopt;
    const qsizetype oldTo = to - insertedEnd + change.position + change.removed;
    const QString before = textBetween(passive, from, oldTo);
    engine::TextEdit shown = engine::TextEdit::between(before, QStringView(read).sliced(from - readFrom, to - from));
    // A change that reaches the part's ends may go on beyond them.
    const qsizetype margin = 64;
    const bool clearOfStart = lineStart >= 0 || shown.position >= margin;
    const bool clearOfEnd = lineEnd >= 0 || before.size() - shown.position - shown.removed >= margin;
    if (!clearOfStart || !clearOfEnd) return std::nullopt;
    shown.position += from;
    return shown;
}

bool LivePaneConversion::splice(QTextDocument* passive, const engine::TextEdit& change) {
    if (change.isEmpty()) return true;
    const QString& output = conversion_.output();
    engine::TextEdit shown = change;
    if (source_.morsePassive) {
        const std::optional<engine::TextEdit> around = shownAround(passive, change);
        if (around) {
            shown = *around;
        } else {
            const qsizetype insertedEnd = change.position + change.inserted.size();
            const qsizetype from = lineStartBefore(output, change.position);
            const qsizetype to = lineEndFrom(output, insertedEnd);
            const qsizetype oldTo = to - insertedEnd + change.position + change.removed;
            shown = engine::TextEdit::between(textBetween(passive, from, oldTo), display(QStringView(output).sliced(from, to - from)));
            shown.position += from;
        }
        if (shown.isEmpty()) return true;
    }
    pane::ensureRoomToLayOut(shown.inserted, passive->findBlock(int(shown.position)).length());
    QTextCursor cursor(passive);
    cursor.beginEditBlock();
    replaceBetween(cursor, shown.position, shown.position + shown.removed, shown.inserted);
    cursor.endEditBlock();
    return lengthOf(passive) == output.size();
}
