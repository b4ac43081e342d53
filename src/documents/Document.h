#pragma once

#include "engine/MorseForms.h"
#include "platform/text/TextCodec.h"
#include "platform/text/TextFile.h"

#include <QString>

#include <functional>

namespace documents {

// Called with true before a document is read or written and with false after it, on every way
// out; the main window shows the busy cursor with it.
using BusyHook = std::function<void(bool busy)>;

// The two stored forms of a document: plain text, or Morse in the on/off notation
// (OnOffNotation.h), shown decoded.
enum class DocumentForm { Plain, OnOff };

// The file-name rule of the two forms, the one place that decides it. Names ending in ".mrc"
// or ".mrb" (in any case) are opened from the on/off form; names whose last three characters
// are "mrc" (in any case) are saved in it. So a .mrb document opens decoded and is saved as
// plain Morse, which opens as itself again.
DocumentForm formForOpening(const QString& path);
DocumentForm formForSaving(const QString& path);

// How the lines of a document's file end.
enum class LineEnd { Lf, CrLf, Cr };

enum class ReadStatus {
    Read,
    Missing,     // no file of that name
    Unreadable,  // there is something of that name, but no file that could be read (a folder…)
};

// Success, or why not (the old file is then left as it was), and the encoding written.
struct SaveResult : text::WriteResult {
    // Nothing was written: the document's encoding cannot hold the text, and the caller did
    // not allow it to change (see Document::saveAs).
    bool needsEncodingChange = false;
};

// Whether a save may write a document in UTF-8 when its own encoding cannot hold the text.
enum class EncodingChange { Refused, ToUtf8 };

struct OpenResult;

// One document as the main window holds it: its file, the encoding and line ends that file
// is kept in, and whether the text was changed since it was opened or saved. The text itself
// lives in the pane; the document converts between the pane's text and the file.
//
// The pane's text breaks lines with "\n" (QPlainTextEdit). A file's line ends are LF, CR LF
// or a lone CR. Opening turns each of them into "\n" and remembers the file's style: the one
// most of its lines end with (on a tie the one that comes first; LF for a file without line
// ends). Saving ends every line with that style. The pane has no place for a line's own line
// end, so a file with mixed line ends comes back with the style of most of its lines; every
// other file comes back byte for byte, and no line end is added or dropped at the end. When
// saving, a CR LF or a lone CR in the text counts as a line break too. (QTextDocument's
// toRawText() gives the pane's breaks as U+2029: the window turns them into "\n" first.)
class Document {
public:
    // A new document: no file yet, UTF-8, LF line ends, unchanged.
    Document() = default;

    // Reads the file at `path`, decoded by the code-page rule (platform/text), in the stored
    // form its name asks for (an on/off document shown as Morse in `layout`); a file under an
    // on/off name whose text is not in the notation (isOnOffNotation) is read as plain text. The
    // busy hook is told only when there is a file to read.
    static OpenResult open(const QString& path, const BusyHook& busy = {},
                           engine::morse::Layout layout = engine::morse::Layout::Spaced);
    // A document brought back from a recovery copy: its file (none for an untitled one), the
    // encoding and line ends that file is kept in, and changed, as its text is not saved.
    static Document recovered(const QString& path, text::Encoding encoding, LineEnd lineEnd);

    QString path() const { return path_; }
    bool isUntitled() const { return path_.isEmpty(); }
    text::Encoding encoding() const { return encoding_; }
    LineEnd lineEnd() const { return lineEnd_; }

    // True after the user changed the text (the window says so) until the next open or save.
    bool isChanged() const { return changed_; }
    void setChanged(bool changed = true) { changed_ = changed; }

    // Writes `paneText` to the document's file, atomically, in the stored form of its name, in
    // its encoding and with its line ends. When the encoding cannot hold the text (a character
    // the code page has no byte for), it is written in UTF-8 only with EncodingChange::ToUtf8;
    // otherwise nothing is written and the result says needsEncodingChange. On success the
    // document is unchanged and keeps the encoding written; on failure (and for an untitled
    // document, which has nowhere to go) nothing about it changes.
    // A pane shown in the compact form (`layout`) keeps the timing of the spaced form on/off.
    SaveResult save(const QString& paneText, const BusyHook& busy = {}, engine::morse::Layout layout = engine::morse::Layout::Spaced,
                    EncodingChange change = EncodingChange::Refused);
    // The same to another file, which becomes the document's file on success.
    SaveResult saveAs(const QString& path, const QString& paneText, const BusyHook& busy = {},
                      engine::morse::Layout layout = engine::morse::Layout::Spaced, EncodingChange change = EncodingChange::Refused);

private:
    QString path_;
    text::Encoding encoding_ = text::Encoding::Utf8;
    LineEnd lineEnd_ = LineEnd::Lf;
    bool changed_ = false;
};

struct OpenResult {
    ReadStatus status = ReadStatus::Missing;
    QString error;      // why not, when the status is not Read ("File not found: …", …)
    Document document;  // the opened document, unchanged; a new one when not Read
    QString text;       // the text to show: "\n" line breaks, on/off documents decoded
    DocumentForm form = DocumentForm::Plain;  // the form the text was read in
    text::FileProblem problem;  // why not, as the kind of failure, the path and the system's reason
};

}  // namespace documents
