#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe where the code under test expects a file, with a guard: a reader that opens
// the pipe and waits for a writer who never comes is let go after `patience` (the guard opens
// the pipe for writing and closes it again), so that a test of code that must not wait fails
// instead of hanging.
class Fifo {
public:
    explicit Fifo(QString path, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : path_(std::move(path)) {
        made_ = ::mkfifo(QFile::encodeName(path_).constData(), 0644) == 0;
        guard_ = std::thread([this, patience] {
            const auto deadline = std::chrono::steady_clock::now() + patience;
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (std::chrono::steady_clock::now() < deadline) continue;
                // Opening for writing without waiting succeeds only while someone reads.
                const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    readerLetGo_ = true;
                    ::close(fd);
                }
            }
        });
    }
    ~Fifo() {
        stop_ = true;
        guard_.join();
        ::unlink(QFile::encodeName(path_).constData());
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool made() const { return made_; }
    const QString& path() const { return path_; }
    // True when a reader waited on the pipe until the guard let it go.
    bool readerWasLetGo() const { return readerLetGo_; }

private:
    QString path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> readerLetGo_{false};
    std::thread guard_;
};
