#include "platform/text/TextFile.h"

#include <QFile>

#include <cerrno>
#include <new>

namespace text {

ReadResult readTextFile(const QString& path) {
    ReadResult result;
    QFile file;
    result.problem = openForReading(path, file);
    if (!result.problem) {
        try {
            const QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError) {
                result.content = decode(bytes);
                result.ok = true;
                return result;
            }
            result.problem = {FileFailure::CannotRead, path, file.errorString()};
        } catch (const std::bad_alloc&) {
            result.content = {};
            result.problem = {FileFailure::CannotRead, path, systemReason(ENOMEM)};  // more than memory holds
        }
    }
    result.error = result.problem.message();
    return result;
}

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes) {
    WriteResult result;
    result.problem = writeAtomically(path, bytes);
    result.ok = !result.problem;
    result.error = result.problem.message();
    return result;
}

WriteResult writeTextFile(const QString& path, const QString& text, Encoding preferred) {
    Encoding used = preferred;
    const QByteArray bytes = encode(text, preferred, &used);
    WriteResult result = writeFileAtomically(path, bytes);
    // encode() may have fallen back to UTF-8, so `used` is reported, not `preferred`.
    result.encoding = used;
    return result;
}

}  // namespace text
