#pragma once

#include "engine/MorseForms.h"
#include "platform/text/TextCodec.h"
#include "platform/text/TextFile.h"

#include <QString>

#include <functional>

// The main window's file helpers. The window's own ReadFile, SaveFile, IsFile and REtest only
// call these; the windows of the other modules reach them through the main window.
namespace documents {

// Called with true before a document is read or written and with false after it, on every way
// out; the main window shows the hourglass with it.
using BusyHook = std::function<void(bool busy)>;

// True when a normal file of exactly this name exists: not a folder, not hidden. "*" and "?"
// are ordinary characters of the name.
bool IsFile(const QString& filename);

// True when the regular expression Mask matches somewhere in ToTest (case-sensitive). A pattern
// that is not a valid regular expression matches nothing.
bool REtest(const QString& ToTest, const QString& Mask);

enum class ReadStatus {
    Read,
    Missing,     // no normal file of that name (see IsFile)
    Unreadable,  // the file is there but could not be read
};

struct DocumentRead {
    ReadStatus status = ReadStatus::Missing;
    // Every line of the file followed by CR LF, the last one too; "" for an empty file and
    // whenever the file was not read.
    QString text;
    // The encoding the file was in; hand it to SaveFile to write the document back in it.
    text::Encoding encoding = text::Encoding::Utf8;
    QString error;  // why the file could not be read, when Unreadable
};

// Reads a document and says whether it was there and readable.
DocumentRead ReadFileChecked(const QString& fiNa, const BusyHook& busy = {});

// The same text, with a missing or unreadable file read as "".
QString ReadFile(const QString& fiNa, const BusyHook& busy = {});

// Success, or why not (the old file is then left as it was), and the encoding written.
using SaveResult = text::WriteResult;

// Writes the text as it is, atomically. No line break is added after it: ReadFile already ends
// every line with CR LF, so a document that is opened and saved again and again keeps its size.
// The file is written in `encoding` when every character fits it, else in UTF-8.
SaveResult SaveFile(const QString& fiNa, const QString& fco, text::Encoding encoding = text::Encoding::Utf8,
                    const BusyHook& busy = {});

// The two stored forms of a document.
enum class DocumentForm { Plain, OnOff };

// Names whose last three characters are "mrc" (in any case) are saved in the on/off form.
DocumentForm SaveFormFor(const QString& fiNa);
// Names ending in ".mrc" or ".mrb" (in any case) are opened from the on/off form. So a .mrb
// document opens decoded but is saved as plain text.
DocumentForm OpenFormFor(const QString& fiNa);

// ReadFileChecked, then DecodeOnOff when the name asks for it, giving the Morse in `layout`.
DocumentRead OpenDocumentFile(const QString& fiNa, const BusyHook& busy = {},
                              morse::Layout layout = morse::Layout::Spaced);

// EncodeOnOff of a pane shown in `layout` when the name asks for it, then SaveFile.
SaveResult SaveDocumentFile(const QString& fiNa, const QString& paneText,
                            text::Encoding encoding = text::Encoding::Utf8, const BusyHook& busy = {},
                            morse::Layout layout = morse::Layout::Spaced);

}  // namespace documents
