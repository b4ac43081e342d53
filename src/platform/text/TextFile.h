#pragma once

#include "platform/text/FileAccess.h"
#include "platform/text/TextCodec.h"

#include <QString>
#include <QStringList>

namespace text {

struct ReadResult {
    bool ok = false;
    QString error;        // why the file could not be read, when !ok (problem.message())
    FileProblem problem;  // the same, as the kind of failure, the path and the system's reason
    DecodedText content;
};

struct WriteResult {
    bool ok = false;
    QString error;        // why the file could not be written, when !ok (problem.message())
    FileProblem problem;
    Encoding encoding = Encoding::Utf8;  // the encoding actually written
};

// Reads a whole file and decodes it with the code-page rule. A missing file, a folder,
// anything else that is no ordinary file (a pipe, a device: refused without waiting for it)
// and an unreadable file give !ok with the problem.
ReadResult readTextFile(const QString& path);

// Writes atomically and durably (writeAtomically): on failure the old file is left as it was
// and the reason is returned.
WriteResult writeTextFile(const QString& path, const QString& text,
                          Encoding preferred = Encoding::Utf8);

// Writes raw bytes atomically (same guarantees as writeTextFile).
WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace text
