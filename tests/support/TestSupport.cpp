/*
 * Writes and reads the files tests work with: failed set-up throws, but a failed read gives empty
 * bytes.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

QString TempDir::file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

QString TempDir::write(const QString& name, const QByteArray& bytes) const {
    const QString path = file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write a fixture file");
    }
    // The file closes on return, so its bytes are flushed before the caller uses the path.
    return path;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // Callers that need content must check for an empty result themselves.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The test runner's main fills in both variables when they are empty, so static initialisers must
// not call these.
QString binDir() { return QString::fromLocal8Bit(qgetenv("TAPPOGRAPH_BIN_DIR")); }
QString sourceDir() { return QString::fromLocal8Bit(qgetenv("TAPPOGRAPH_SOURCE_DIR")); }

}  // namespace testing_support
