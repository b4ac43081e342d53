#pragma once

#include "engine/ConversionPass.h"
#include "engine/IncrementalConversion.h"
#include "engine/MorseForms.h"
#include "engine/PairDirection.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class QObject;
class QTextDocument;

// The window's conversion of the active pane into the passive one, kept from one edit to the
// next: the pass is prepared once (not at every keystroke), and an edit of the active pane
// converts and rewrites only what it can change, with the result always that of converting the
// whole text. The pass reads the active text in capitals; the pane keeps the text's own case,
// and only what the user puts in is upper-cased there.
class LivePaneConversion {
public:
    // A file as the system last saw it: a dictionary that is edited, replaced or removed
    // stamps otherwise, and the pass is then prepared anew.
    struct FileStamp {
        qint64 size = -1;  // -1: no such file
        QDateTime modified;
        QDateTime statusChanged;
        static FileStamp of(const QString& path);
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };

    // What the pass was prepared from; when any of it changes, the pass is prepared again.
    struct Source {
        QString dictionary;
        FileStamp dictionaryStamp;
        QString prosigns;  // empty while the prosign pass is off
        FileStamp prosignStamp;
        engine::PairDirection mode{};  // none until the pass is first prepared
        engine::morse::Layout layout = engine::morse::Layout::Spaced;
        const QObject* activePane = nullptr;
        const QObject* activeDocument = nullptr;  // the documents the panes show
        const QObject* passiveDocument = nullptr;
        bool morsePassive = false;  // the passive pane shows Morse (see display())
        friend bool operator==(const Source&, const Source&) = default;
    };

    // An edit as QTextDocument::contentsChange reports it.
    struct DocumentEdit {
        int position = 0;
        int removed = 0;
        int added = 0;
    };

    LivePaneConversion(Source source, const engine::ConversionPass& pass);

    const Source& source() const { return source_; }

    // The whole active text (as the pane gives it back, in any case) converted anew; returns
    // what the passive pane is to show. Throws RaisedError like engine::ConversionPass::run.
    QString reset(const QString& activeText);

    // Follows an edit of the active document, which held the text last converted before it:
    // with `upperCase`, the edited characters are upper-cased in the document as part of the
    // user's edit (what an undo brings back stays as it was), the conversion is brought up to
    // date, and the passive document, which shows the last result, gets the change as one undo
    // step. False when the documents do not hold what the conversion expects (the caller then
    // converts the whole text). Throws RaisedError like engine::IncrementalConversion::apply, or
    // std::bad_alloc when the change cannot be laid out; the passive document is then left as
    // it was.
    bool follow(QTextDocument* active, QTextDocument* passive, const DocumentEdit& edit, bool upperCase = true);

    // Takes an edit of the active document that is already in it, as follow() does, but writes
    // the result nowhere: a conversion kept ready for a pane that is not the active one yet.
    // False when the document does not hold what the conversion expects. Throws as follow().
    bool absorb(QTextDocument* active, const DocumentEdit& edit);

    // Upper-cases the characters [from, to) of `document` (widened to whole characters) as part
    // of its last edit; returns the end of the upper-cased characters.
    static qsizetype upperCaseBetween(QTextDocument* document, qsizetype from, qsizetype to);

    // How the passive pane shows a result: a Morse pane wraps at word gaps only.
    QString display(QStringView output) const;

    const engine::IncrementalConversion& conversion() const { return conversion_; }
    // The pass the conversion runs, for a piece of the active text on its own.
    const engine::ConversionPass& pass() const { return pass_; }

private:
    bool splice(QTextDocument* passive, const engine::TextEdit& change);
    std::optional<engine::TextEdit> shownAround(QTextDocument* passive, const engine::TextEdit& change) const;

    Source source_;
    engine::ConversionPass pass_;
    engine::IncrementalConversion conversion_;
};
