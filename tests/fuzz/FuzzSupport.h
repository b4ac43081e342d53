#pragma once

// Shared by the fuzz targets: a scratch folder for the files a target hands to the code under
// test, and the check that turns a broken property into a finding.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzing {

// A file name in the run's private scratch folder (in memory when /dev/shm is there), which
// is removed when the run ends.
QString scratchFile(const QString& name);
QString scratchFolder();

// Writes `bytes` to `path`, replacing what was there; stops the run when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

[[noreturn]] void fail(const char* what, const char* file, int line);

}  // namespace fuzzing

// A property of the code under test; when it does not hold the run stops and libFuzzer keeps
// the input that broke it.
#define FUZZ_REQUIRE(condition) \
    ((condition) ? void(0) : ::fuzzing::fail(#condition, __FILE__, __LINE__))
