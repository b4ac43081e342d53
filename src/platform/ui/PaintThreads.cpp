#include "platform/ui/PaintThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace ui {

namespace {
constexpr int kMostThreads = 4;
// Painting a segment of an image needs little stack; the system's default of several megabytes
// per thread is address space the program lacks exactly when memory runs short.
constexpr uint kPaintStackBytes = 2u << 20;
}  // namespace

void keepPaintThreads() {
    static bool kept = false;
    if (kept) return;
    kept = true;
    QThreadPool* pool = QThreadPool::globalInstance();
    // A few are enough to paint with, and each keeps its stack's address space.
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), kMostThreads));
    pool->setExpiryTimeout(-1);
    pool->setStackSize(kPaintStackBytes);
    // Each task holds its thread until all are asked for, so that the pool starts a new thread
    // for every one instead of handing the next task to a thread that is free again. Nothing
    // waits for them here: a thread that cannot be started only loses its empty task.
    const int threads = pool->maxThreadCount();
    const auto release = std::make_shared<QSemaphore>();
    for (int i = 0; i < threads; ++i) pool->start([release] { release->acquire(); });
    release->release(threads);
}

}  // namespace ui
