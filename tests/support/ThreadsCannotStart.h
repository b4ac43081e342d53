#pragma once

#include <pthread.h>

#include <cstddef>

// While one lives, no thread of this process can be started (as when memory has run short): a
// new thread's stack is asked to be larger than any address space. The stack size of threads
// started before and after is as it was.
namespace testing_support {

class ThreadsCannotStart {
public:
    ThreadsCannotStart() {
        pthread_attr_t attr;
        pthread_getattr_default_np(&attr);
        pthread_attr_getstacksize(&attr, &stackSize_);
        pthread_attr_setstacksize(&attr, std::size_t(1) << 52);
        pthread_setattr_default_np(&attr);
        pthread_attr_destroy(&attr);
    }
    ~ThreadsCannotStart() {
        pthread_attr_t attr;
        pthread_getattr_default_np(&attr);
        pthread_attr_setstacksize(&attr, stackSize_);
        pthread_setattr_default_np(&attr);
        pthread_attr_destroy(&attr);
    }
    ThreadsCannotStart(const ThreadsCannotStart&) = delete;
    ThreadsCannotStart& operator=(const ThreadsCannotStart&) = delete;

private:
    std::size_t stackSize_ = 0;
};

}  // namespace testing_support
