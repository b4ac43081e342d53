#pragma once

// What keeps the library loaded: living objects and LockServer calls.

namespace ini::module {

void addLock();
void releaseLock();
bool canUnload();

}  // namespace ini::module
