#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The pages and pictures of one help archive (.7z), read whole into memory.
struct HelpArchive {
    QHash<QString, QByteArray> files;  // by path inside the archive, with "/" between folders
    QString error;                     // why the archive could not be read; empty when it was

    static HelpArchive read(const QString& path);
};
