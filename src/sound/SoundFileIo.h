#pragma once

#include <sndfile.h>

class QIODevice;

// libsndfile reading and writing through a QIODevice (a QFile, a QSaveFile's temporary file),
// so that file names and failures are handled the program's way on every platform.
namespace sound::detail {

SF_VIRTUAL_IO& deviceIo();
// Opens a libsndfile handle on `device` (not owned; it must outlive the handle).
SNDFILE* openOnDevice(QIODevice& device, int mode, SF_INFO& info);

// A file descriptor that libsndfile writes to (a temporary file, standard output), keeping the
// system's error number of the first write or seek that failed, which libsndfile does not tell.
struct DescriptorSink {
    int fd = -1;
    int error = 0;
};
// Opens a libsndfile handle for writing on `sink` (not owned; it must outlive the handle).
SNDFILE* openForWriting(DescriptorSink& sink, SF_INFO& info);

}  // namespace sound::detail
