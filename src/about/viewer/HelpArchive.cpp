/*
 * Loads the archive file into memory and unpacks its regular files into a hash with libarchive.
 * Failures are told in the error field, which the caller has to check before using the files.
 */
#include "HelpArchive.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

HelpArchive HelpArchive::read(const QString& path) {
    HelpArchive result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    // The smart pointer frees the reader on every return. The reader works straight from bytes,
    // which is declared earlier and therefore outlives it.
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_7zip(reader.get());
    archive_read_support_filter_all(reader.get());
    if (archive_read_open_memory(reader.get(), bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        result.error = QString::fromLocal8Bit(archive_error_string(reader.get()));
        return result;
    }
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        QString name = QString::fromUtf8(archive_entry_pathname(entry));
        // Pages are looked up as index.html, so an entry stored as ./index.html has to lose its
        // prefix.
        if (name.startsWith(QStringLiteral("./"))) name = name.mid(2);
        QByteArray content;
        char buffer[16384];
        for (la_ssize_t n = archive_read_data(reader.get(), buffer, sizeof buffer); n != 0;
             n = archive_read_data(reader.get(), buffer, sizeof buffer)) {
            // Zero ends an entry and a negative count is an error; entries read before it stay in
            // the result beside the error text.
            if (n < 0) {
                result.error = QString::fromLocal8Bit(archive_error_string(reader.get()));
                return result;
            }
            content.append(buffer, qsizetype(n));
        }
        result.files.insert(name, content);
    }
    // The loop stops at any status but OK, and the end of the archive is the one good reason.
    if (status != ARCHIVE_EOF) result.error = QString::fromLocal8Bit(archive_error_string(reader.get()));
    else if (result.files.isEmpty()) result.error = QStringLiteral("The archive holds no files.");
    return result;
}
