/*
 * Gives the fuzz targets one scratch folder per process, a way to write input files into it, and a
 * common end for a broken property: a message, then an abort, which the fuzzer records as a crash.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzzing {
namespace {

// Made on first use and kept for later calls. The memory-backed folder is tried first, then the
// system's temporary one.
QTemporaryDir& scratch() {
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto made = QDir(QStringLiteral("/dev/shm")).exists()
                        ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tappograph-fuzz-XXXXXX"))
                        : std::make_unique<QTemporaryDir>();
        if (!made->isValid()) made = std::make_unique<QTemporaryDir>();
        if (!made->isValid()) fail("a scratch folder can be made", __FILE__, __LINE__);
        return made;
    }();
    return *dir;
}

}  // namespace

QString scratchFile(const QString& name) { return QDir(scratch().path()).filePath(name); }
QString scratchFolder() { return scratch().path(); }

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A partial write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        fail("the input file can be written", __FILE__, __LINE__);
    }
}

void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "\nProperty broken at %s:%d: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzzing
