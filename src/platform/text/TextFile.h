#pragma once

#include "platform/text/TextCodec.h"

#include <QString>
#include <QStringList>

namespace text {

struct ReadResult {
    bool ok = false;
    QString error;   // why the file could not be read, when !ok
    QString reason;  // the system's own words for it, when it gave any
    DecodedText content;
};

struct WriteResult {
    bool ok = false;
    QString error;   // why the file could not be written, when !ok
    QString reason;  // the system's own words for it
    Encoding encoding = Encoding::Utf8;  // the encoding actually written
};

// Reads a whole file and decodes it with the code-page rule. A folder, a missing file or an
// unreadable one gives !ok with a message.
ReadResult readTextFile(const QString& path);

// Writes atomically: the text goes to a temporary file beside the target, which then replaces
// the target. On failure the old file is left as it was and the reason is returned.
WriteResult writeTextFile(const QString& path, const QString& text,
                          Encoding preferred = Encoding::Utf8);

// Writes raw bytes atomically (same guarantees as writeTextFile).
WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace text
