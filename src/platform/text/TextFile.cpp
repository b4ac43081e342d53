#include "platform/text/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace text {

ReadResult readTextFile(const QString& path) {
    ReadResult result;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        result.error = QStringLiteral("File not found: %1").arg(path);
        return result;
    }
    if (info.isDir()) {
        result.error = QStringLiteral("%1 is a folder, not a file").arg(path);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = file.errorString();
        result.error = QStringLiteral("Cannot open %1: %2").arg(path, result.reason);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.reason = file.errorString();
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, result.reason);
        return result;
    }
    result.content = decode(bytes);
    result.ok = true;
    return result;
}

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes) {
    WriteResult result;
    QSaveFile file(path);
    // Unbuffered: a write that fails when a buffer is flushed at commit would go unnoticed, and
    // the failed file would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.reason = file.errorString();
        result.error = QStringLiteral("Cannot write %1: %2").arg(path, result.reason);
        return result;
    }
    if (file.write(bytes) != bytes.size()) {
        result.reason = file.errorString();
        result.error = QStringLiteral("Cannot write %1: %2").arg(path, result.reason);
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.reason = file.errorString();
        result.error = QStringLiteral("Cannot write %1: %2").arg(path, result.reason);
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult writeTextFile(const QString& path, const QString& text, Encoding preferred) {
    Encoding used = preferred;
    const QByteArray bytes = encode(text, preferred, &used);
    WriteResult result = writeFileAtomically(path, bytes);
    result.encoding = used;
    return result;
}

}  // namespace text
