#pragma once

#include "keyer/KeyTime.h"

namespace keyer {

// The contacts an outside key closes: the straight key's, and the two paddles'. In the order of
// the window's key parts.
enum class KeyContact { StraightKey, DotPaddle, DashPaddle };
inline constexpr KeyContact AllContacts[] = {KeyContact::StraightKey, KeyContact::DotPaddle, KeyContact::DashPaddle};

struct ContactEvent {
    KeyContact contact;
    bool down;
    friend bool operator==(const ContactEvent&, const ContactEvent&) = default;
};

}  // namespace keyer
