#pragma once

#include <csignal>
#include <sys/resource.h>
#include <sys/types.h>

// Makes every write that would take a file past `bytes` fail, as a full disk does, for as long
// as it lives. The file size limit works for root too; its signal is ignored so that the
// failing write returns an error instead of ending the process.
class DiskFull {
public:
    explicit DiskFull(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~DiskFull() { setrlimit(RLIMIT_FSIZE, &saved_); }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit saved_{};
};
