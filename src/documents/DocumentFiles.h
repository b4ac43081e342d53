#pragma once

#include "documents/Document.h"
#include "platform/text/TextCodec.h"
#include "platform/text/TextFile.h"

#include <QString>

// File helpers of the windows. IsFile and REtest serve every window. The main window still
// reads and writes its document with the functions below, which end every line with CR LF;
// a Document (Document.h), which keeps a document's own line ends, takes their place.
namespace documents {

// True when a normal file of exactly this name exists: not a folder, not hidden. "*" and "?"
// are ordinary characters of the name.
bool IsFile(const QString& filename);

// True when the regular expression Mask matches somewhere in ToTest (case-sensitive). A pattern
// that is not a valid regular expression matches nothing.
bool REtest(const QString& ToTest, const QString& Mask);

struct DocumentRead {
    ReadStatus status = ReadStatus::Missing;  // Missing: no normal file of that name (see IsFile)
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

// Writes the text as it is, atomically. No line break is added after it: ReadFile already ends
// every line with CR LF, so a document that is opened and saved again and again keeps its size.
// The file is written in `encoding` when every character fits it, else in UTF-8.
SaveResult SaveFile(const QString& fiNa, const QString& fco, text::Encoding encoding = text::Encoding::Utf8,
                    const BusyHook& busy = {});

// ReadFileChecked, then DecodeOnOff when formForOpening asks for it.
DocumentRead OpenDocumentFile(const QString& fiNa, const BusyHook& busy = {});

// EncodeOnOff when formForSaving asks for it, then SaveFile.
SaveResult SaveDocumentFile(const QString& fiNa, const QString& paneText,
                            text::Encoding encoding = text::Encoding::Utf8, const BusyHook& busy = {});

}  // namespace documents
