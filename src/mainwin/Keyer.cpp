/*
 * Turns presses, releases and dot-timer ticks of the Morse key into typed characters, and speed
 * texts into dot lengths and scroll values. A press starts the count, ticks advance it, and the
 * release reads it.
 */
#include "mainwin/Keyer.h"

#include "platform/text/UserNumber.h"

#include <cmath>
#include <limits>

namespace keyer {
namespace {

// Rounds with a half going to the even neighbour, as the default floating-point mode does.
std::optional<int16_t> toInt16(double value) {
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return int16_t(rounded);
}

}  // namespace

void Keyer::press() {
    down_ = true;
    KeyTicks_ = 0;
}

QString Keyer::release() {
    down_ = false;
    return KeyTicks_ <= 2 ? QStringLiteral(".") : QString();
}

TickOutcome Keyer::tick() {
    // Counted before the tests: while the key is down, ticks one and two only show a dot, and the
    // third and each later one type a dash.
    if (KeyTicks_ < 3) ++KeyTicks_;
    if (!down_) return {std::nullopt, QStringLiteral(" ")};
    if (KeyTicks_ <= 2) return {QStringLiteral("."), QString()};
    return {QStringLiteral("-"), QStringLiteral("-")};
}

std::optional<int16_t> dotTimeFor(const QString& speedText) {
    const std::optional<double> speed = text::userNumber(speedText);
    if (!speed || *speed == 0) return std::nullopt;
    // Speed 5 gives 240; speed 96 gives 12.5, rounded to the even 12; speed 0.01 gives 120000,
    // which does not fit, so nothing.
    return toInt16(1200.0 / *speed);
}

std::optional<int16_t> wholeSpeed(const QString& speedText) {
    const std::optional<double> speed = text::userNumber(speedText);
    if (!speed) return std::nullopt;
    return toInt16(*speed);
}

std::optional<int> scrollValueFor(const QString& speedText) {
    const std::optional<int16_t> speed = wholeSpeed(speedText);
    if (!speed || *speed < 1 || *speed > 300) return std::nullopt;
    return *speed;
}

}  // namespace keyer
