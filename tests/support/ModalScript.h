#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// Acts on modal dialogs from inside their own modal loops. `when<T>(act)` runs `act` once the
// next dialog of type T is the active modal window; queue it before the click that opens the
// dialog. A dialog still open after the watchdog's time is hidden (which ends its loop) and
// counted, so a test that forgets to close one fails instead of hanging.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();

    template <class T>
    void when(std::function<void(T&)> act) {
        auto timer = std::make_unique<QTimer>();
        QTimer* raw = timer.get();
        raw->setInterval(5);
        // The dialog is shown before the window system makes it the active window: its focus
        // counts from then on. (A platform that never makes it active gets it after 200 ticks.)
        QObject::connect(raw, &QTimer::timeout, [raw, act = std::move(act), ticks = 0]() mutable {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            if (!dialog->isActiveWindow() && ++ticks < 200) return;
            raw->stop();
            act(*dialog);
        });
        raw->start();
        timers_.push_back(std::move(timer));
    }

    // How many scripted dialogs never appeared, and how many dialogs the watchdog had to hide.
    int unused() const;
    int hiddenByWatchdog() const { return hidden_; }

private:
    std::vector<std::unique_ptr<QTimer>> timers_;
    QTimer watchdog_;
    int hidden_ = 0;
};
