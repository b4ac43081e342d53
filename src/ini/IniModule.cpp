/*
 * Keeps one atomic count of holds; the library may unload at zero.
 */
#include "ini/IniModule.h"

#include <atomic>

namespace ini::module {
namespace {

std::atomic<long> locks{0};

}  // namespace

void addLock() { ++locks; }
void releaseLock() { --locks; }
bool canUnload() { return locks.load() == 0; }

}  // namespace ini::module
