/*
 * Lets libsndfile work on a QIODevice by handing it a table of callbacks, with the device itself
 * as their user pointer. The table holds no state of its own, so all handles share one.
 */
#include "sound/SoundFileIo.h"

#include <QIODevice>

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

}  // namespace

SF_VIRTUAL_IO& deviceIo() {
    static SF_VIRTUAL_IO io{length, seek, read, write, tell};
    return io;
}

SNDFILE* openOnDevice(QIODevice& device, int mode, SF_INFO& info) {
    return sf_open_virtual(&deviceIo(), mode, &info, &device);
}

}  // namespace sound::detail
