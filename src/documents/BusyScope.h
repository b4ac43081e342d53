#pragma once

#include "documents/Document.h"

namespace documents {

// Tells the busy hook true when made and false when gone, on every way out of a scope.
class BusyScope {
public:
    explicit BusyScope(const BusyHook& hook) : hook_(hook) { tell(true); }
    ~BusyScope() { tell(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    void tell(bool busy) const {
        if (hook_) hook_(busy);
    }
    const BusyHook& hook_;
};

}  // namespace documents
