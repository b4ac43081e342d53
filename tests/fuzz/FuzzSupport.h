#pragma once

// Shared by the fuzz targets: a scratch folder for the files a target hands to the code under
// test, and the check that turns a broken property into a finding.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>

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

// Reads a fuzzer's input as a recipe: numbers taken from its first bytes, then the rest. Past
// the end every number is 0.
class Recipe {
public:
    explicit Recipe(QByteArray bytes) : bytes_(std::move(bytes)) {}
    unsigned byte() { return at_ < bytes_.size() ? unsigned(std::uint8_t(bytes_[at_++])) : 0u; }
    // A number from 0 to most.
    unsigned number(unsigned most) { return most == 0 ? 0 : byte() % (most + 1); }
    QByteArray take(qsizetype count) {
        const QByteArray taken = bytes_.mid(at_, count);
        at_ += taken.size();
        return taken;
    }
    QByteArray rest() { return take(bytes_.size() - at_); }
    bool atEnd() const { return at_ >= bytes_.size(); }

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

}  // namespace fuzzing

// A property of the code under test; when it does not hold the run stops and libFuzzer keeps
// the input that broke it.
#define FUZZ_REQUIRE(condition) \
    ((condition) ? void(0) : ::fuzzing::fail(#condition, __FILE__, __LINE__))
