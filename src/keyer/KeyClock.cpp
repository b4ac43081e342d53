#include "keyer/KeyClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace keyer {
namespace {

class MachineKeyClock final : public KeyClock {
public:
    MachineKeyClock() {
        clock_.start();
        timer_.setObjectName(QStringLiteral("tmrUnderstand"));
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { wake(); });
    }

    KeyTime now() const override { return KeyTime(clock_.nsecsElapsed() / 1000); }

    void wakeAt(KeyTime at) override {
        const double waitMs = std::ceil(double((at - now()).count()) / 1000);
        timer_.start(int(std::clamp(waitMs, 0.0, double(INT_MAX))));
    }
    void cancelWake() override { timer_.stop(); }
    bool wakePending() const override { return timer_.isActive(); }

private:
    QElapsedTimer clock_;
    QTimer timer_;
};

}  // namespace

std::shared_ptr<KeyClock> machineKeyClock() { return std::make_shared<MachineKeyClock>(); }

}  // namespace keyer
