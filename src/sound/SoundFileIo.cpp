#include "sound/SoundFileIo.h"

#include <QIODevice>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sound::detail {
namespace {

QIODevice& deviceOf(void* user) { return *static_cast<QIODevice*>(user); }

sf_count_t length(void* user) { return deviceOf(user).size(); }

// Turns the three kinds of offset into an absolute position: -44 from the end of a 1000-byte
// device gives 956.
sf_count_t seek(sf_count_t offset, int whence, void* user) {
    QIODevice& device = deviceOf(user);
    qint64 target = offset;
    if (whence == SEEK_CUR) target += device.pos();
    if (whence == SEEK_END) target += device.size();
    if (target < 0 || !device.seek(target)) return -1;
    return target;
}

sf_count_t read(void* data, sf_count_t count, void* user) {
    const qint64 got = deviceOf(user).read(static_cast<char*>(data), count);
    // QIODevice reports an error as -1, but libsndfile expects a byte count, so a failure becomes
    // 0.
    return got < 0 ? 0 : got;
}

sf_count_t write(const void* data, sf_count_t count, void* user) {
    const qint64 put = deviceOf(user).write(static_cast<const char*>(data), count);
    return put < 0 ? 0 : put;
}

sf_count_t tell(void* user) { return deviceOf(user).pos(); }

#ifdef Q_OS_UNIX

DescriptorSink& sinkOf(void* user) { return *static_cast<DescriptorSink*>(user); }

sf_count_t failed(DescriptorSink& sink) {
    if (sink.error == 0) sink.error = errno ? errno : EIO;
    return -1;
}

sf_count_t sinkLength(void* user) {
    struct stat status {};
    return ::fstat(sinkOf(user).fd, &status) == 0 ? sf_count_t(status.st_size) : failed(sinkOf(user));
}

sf_count_t sinkSeek(sf_count_t offset, int whence, void* user) {
    const off_t at = ::lseek(sinkOf(user).fd, off_t(offset), whence);
    return at < 0 ? failed(sinkOf(user)) : sf_count_t(at);
}

sf_count_t sinkRead(void* data, sf_count_t count, void* user) {
    sf_count_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(sinkOf(user).fd, static_cast<char*>(data) + got, std::size_t(count - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    return got;
}

// Short only when the system refused the rest; its reason is kept.
sf_count_t sinkWrite(const void* data, sf_count_t count, void* user) {
    DescriptorSink& sink = sinkOf(user);
    sf_count_t put = 0;
    while (put < count && sink.error == 0) {
        const ssize_t n = ::write(sink.fd, static_cast<const char*>(data) + put, std::size_t(count - put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            failed(sink);
            break;
        }
        put += n;
    }
    return put;
}

sf_count_t sinkTell(void* user) { return sinkSeek(0, SEEK_CUR, user); }

#endif

}  // namespace

#ifdef Q_OS_UNIX
SNDFILE* openForWriting(DescriptorSink& sink, SF_INFO& info) {
    static SF_VIRTUAL_IO io{sinkLength, sinkSeek, sinkRead, sinkWrite, sinkTell};
    return sf_open_virtual(&io, SFM_WRITE, &info, &sink);
}
#endif

SF_VIRTUAL_IO& deviceIo() {
    static SF_VIRTUAL_IO io{length, seek, read, write, tell};
    return io;
}

SNDFILE* openOnDevice(QIODevice& device, int mode, SF_INFO& info) {
    return sf_open_virtual(&deviceIo(), mode, &info, &device);
}

}  // namespace sound::detail
