#include "support/ScriptedKeyClock.h"

namespace keyer::test {

void ScriptedKeyClock::runTo(KeyTime to) {
    while (wakeAt_ && *wakeAt_ <= to) {
        now_ = std::max(now_, *wakeAt_);
        wakeAt_.reset();
        wake();
    }
    now_ = std::max(now_, to);
}

}  // namespace keyer::test
