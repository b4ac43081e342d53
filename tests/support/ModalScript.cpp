/*
 * Hides modal windows that stay open too long and counts the scripts still waiting for their
 * dialog.
 */
#include "support/ModalScript.h"

ModalScript::ModalScript() {
    // The timer repeats from construction, so a dialog opened at second 14 is hidden about one
    // second later.
    watchdog_.setInterval(15000);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] {
        // Hiding one dialog can uncover another; ten tries bound the loop.
        for (int i = 0; i < 10; ++i) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) break;
            modal->hide();
            ++hidden_;
        }
    });
    watchdog_.start();
}

ModalScript::~ModalScript() = default;

int ModalScript::unused() const {
    int count = 0;
    for (const auto& timer : timers_) count += timer->isActive() ? 1 : 0;
    return count;
}
