/*
 * Reads the speed box's text through one number parser and narrows the result to what each use
 * accepts. A number out of range gives nothing rather than the nearest limit.
 */
#include "keyer/SpeedText.h"

#include "platform/text/UserNumber.h"

#include <cmath>
#include <limits>

namespace keyer {

std::optional<double> keyingSpeed(const QString& speedText) {
    const std::optional<double> speed = text::userNumber(speedText);
    if (!speed || *speed <= 0) return std::nullopt;
    return speed;
}

// Rounds with a half going to the even neighbour, as the default floating-point mode does.
std::optional<int16_t> wholeSpeed(const QString& speedText) {
    const std::optional<double> speed = text::userNumber(speedText);
    if (!speed) return std::nullopt;
    const double rounded = std::nearbyint(*speed);
    if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return int16_t(rounded);
}

std::optional<int> scrollValueFor(const QString& speedText) {
    const std::optional<int16_t> speed = wholeSpeed(speedText);
    // Checked after rounding, so 300.5 becomes 300 and is accepted, while 0.5 becomes 0 and gives
    // nothing.
    if (!speed || *speed < 1 || *speed > 300) return std::nullopt;
    return *speed;
}

}  // namespace keyer
