#include "platform/ui/PaneText.h"

#include "platform/ui/pane/TextPane.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pane {

QString readBack(QString text) {
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0x00A0: c = u' '; break;
        case 0x2028:
        case 0x2029:
        case 0xFDD0:
        case 0xFDD1: c = u'\n'; break;
        default: break;
        }
    }
    return text;
}

namespace {

// What Qt's layout of a paragraph takes at its peak, per character (its glyphs, advances and
// character attributes: about 9 bytes measured, wrapped or not), with some to spare; and what
// the document keeps of each character besides.
constexpr qsizetype kLayoutBytesPerCharacter = 12;
constexpr qsizetype kDocumentBytesPerCharacter = 4;

// Paragraphs as the document makes them: they end at LF, CR and the paragraph separator.
qsizetype longestParagraph(QStringView text) {
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r' && text[i] != QChar::ParagraphSeparator) continue;
        longest = std::max(longest, i - start);
        start = i + 1;
    }
    return longest;
}

}  // namespace

void ensureRoomToLayOut(QStringView text, qsizetype joined) {
    const qsizetype paragraph = longestParagraph(text) + joined;
    qsizetype bytes = 0;
    if (__builtin_mul_overflow(paragraph, kLayoutBytesPerCharacter, &bytes) ||
        __builtin_add_overflow(bytes, text.size() * kDocumentBytesPerCharacter, &bytes)) {
        throw std::bad_alloc();
    }
    void* volatile room = std::malloc(size_t(bytes));  // volatile: the compiler may not drop the pair
    if (!room) throw std::bad_alloc();
    std::free(room);
}

namespace {

// Long runs are compared with memcmp a block at a time, the rest character by character.
constexpr qsizetype kBlock = 256;

qsizetype commonPrefix(const char16_t* a, const char16_t* b, qsizetype limit) {
    qsizetype i = 0;
    while (i + kBlock <= limit && std::memcmp(a + i, b + i, kBlock * sizeof(char16_t)) == 0) i += kBlock;
    while (i < limit && a[i] == b[i]) ++i;
    return i;
}

// Common length of the ends of a[0, aEnd) and b[0, bEnd), at most `limit`.
qsizetype commonSuffix(const char16_t* a, qsizetype aEnd, const char16_t* b, qsizetype bEnd, qsizetype limit) {
    qsizetype i = 0;
    while (i + kBlock <= limit &&
           std::memcmp(a + aEnd - i - kBlock, b + bEnd - i - kBlock, kBlock * sizeof(char16_t)) == 0) {
        i += kBlock;
    }
    while (i < limit && a[aEnd - 1 - i] == b[bEnd - 1 - i]) ++i;
    return i;
}

// Characters the document does not give back by toRawText() as they were inserted: CR and the
// paragraph separator become block ends, the frame marks are its own.
bool rawReadsBackUnchanged(QStringView inserted) {
    return std::none_of(inserted.begin(), inserted.end(), [](QChar c) {
        switch (c.unicode()) {
        case u'\r':
        case 0x2029:
        case 0xFDD0:
        case 0xFDD1:
            return true;
        default:
            return false;
        }
    });
}

// Whether readBack() would change anything.
bool readsBackAsItIs(QStringView text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x00A0 || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
    });
}

// The pane's text between passes, twice: raw, as the document holds it (block ends as "\n",
// no-break spaces and line separators as they are), which the rewrites compare with; and
// plain, as toPlainText() gives it, which the pass reads. Any change of the document (typing,
// undo, a command, a new document) makes them stale: the document says so by its signal, and
// also by its revision and its length, which catch a change made while its signals were
// blocked. A rewrite by this file sets the raw text without reading the document.
class KeptText : public QObject {
public:
    explicit KeptText(ui::TextPane* pane) : QObject(pane), pane_(pane) { setObjectName(name()); }

    static KeptText& of(ui::TextPane* pane) {
        // The class has no meta-object of its own, so it is found by its name.
        auto* kept = static_cast<KeptText*>(pane->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
        return kept ? *kept : *new KeptText(pane);
    }

    const QString& raw() {
        follow();
        if (!current()) {
            raw_ = document_->toRawText();
            raw_.replace(QChar::ParagraphSeparator, u'\n');
            keep();
        }
        return raw_;
    }

    QString plain() {
        const QString& text = raw();
        if (!plainValid_) {
            plain_ = readsBackAsItIs(text) ? text : readBack(text);
            plainValid_ = true;
        }
        return plain_;
    }

    int changes() {
        follow();
        return changes_;
    }

    // After a rewrite with `text`; `changesBefore` is changes() before it.
    void rewritten(int changesBefore, const QString& text, const ChangedPart& part) {
        // Exactly one change (the rewrite's own), and nothing that reads back otherwise.
        if (changes_ == changesBefore + 1 && rawReadsBackUnchanged(QStringView(text).mid(part.insertedFrom, part.inserted))) {
            raw_ = text;
            keep();
        } else {
            valid_ = false;
            raw_.clear();
        }
    }

private:
    static QString name() { return QStringLiteral("tappograph-kept-pane-text"); }

    bool current() const {
        return valid_ && revision_ == document_->revision() &&
               raw_.size() == qsizetype(document_->characterCount()) - 1;
    }

    void keep() {
        valid_ = true;
        plainValid_ = false;
        plain_.clear();
        revision_ = document_->revision();
    }

    void follow() {
        QTextDocument* document = pane_->document();
        if (document == document_) return;
        if (document_) disconnect(document_, nullptr, this, nullptr);
        document_ = document;
        valid_ = false;
        raw_.clear();
        connect(document, &QTextDocument::contentsChanged, this, [this] {
            ++changes_;
            valid_ = false;
        });
    }

    ui::TextPane* pane_;
    QPointer<QTextDocument> document_;
    QString raw_;
    QString plain_;
    bool valid_ = false;
    bool plainValid_ = false;
    int revision_ = 0;
    int changes_ = 0;
};

void replacePart(QTextCursor& cursor, const ChangedPart& part, const QString& text) {
    cursor.setPosition(int(part.start));
    cursor.setPosition(int(part.start + part.removed), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(part.insertedFrom, part.inserted));
}

}  // namespace

ChangedPart changedPart(const QString& before, const QString& after) {
    if (before.constData() == after.constData() && before.size() == after.size()) return {};
    const qsizetype shorter = std::min(before.size(), after.size());
    const char16_t* a = QStringView(before).utf16();
    const char16_t* b = QStringView(after).utf16();
    const qsizetype prefix = commonPrefix(a, b, shorter);
    const qsizetype suffix = commonSuffix(a, before.size(), b, after.size(), shorter - prefix);
    return {prefix, before.size() - prefix - suffix, prefix, after.size() - prefix - suffix};
}

QString plainText(ui::TextPane* pane) { return KeptText::of(pane).plain(); }

QString rawText(ui::TextPane* pane) { return KeptText::of(pane).raw(); }

void rewriteAsPartOfLastEdit(ui::TextPane* pane, const QString& text) {
    KeptText& kept = KeptText::of(pane);
    const ChangedPart part = changedPart(kept.raw(), text);
    if (part.none()) return;
    const int changesBefore = kept.changes();
    QTextCursor cursor(pane->document());
    cursor.joinPreviousEditBlock();
    replacePart(cursor, part, text);
    cursor.endEditBlock();
    kept.rewritten(changesBefore, text, part);
}

void rewriteAsUndoStep(ui::TextPane* pane, const QString& text) {
    KeptText& kept = KeptText::of(pane);
    const ChangedPart part = changedPart(kept.raw(), text);
    if (part.none()) return;
    ensureRoomToLayOut(text);
    const int changesBefore = kept.changes();
    QTextCursor cursor(pane->document());
    cursor.beginEditBlock();
    replacePart(cursor, part, text);
    cursor.endEditBlock();
    kept.rewritten(changesBefore, text, part);
}

void placeCaret(ui::TextPane* pane, qsizetype position) {
    QTextCursor cursor = pane->textCursor();
    const int end = std::max(0, pane->document()->characterCount() - 1);
    const int at = int(std::clamp<qsizetype>(position, 0, end));
    // A cursor placed anew has Qt itemize its whole paragraph once after a change: a caret
    // already there is left as it is.
    if (cursor.position() == at && !cursor.hasSelection()) {
        pane->ensureCursorVisible();
        return;
    }
    cursor.setPosition(at);
    pane->setTextCursor(cursor);
}

}  // namespace pane
