#include "HandOnTheKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace window_keying {
namespace {

// The scan codes and keysyms of the two Ctrl keys, as X11 gives them.
constexpr quint32 LeftCtrlScanCode = 37, RightCtrlScanCode = 105;
constexpr quint32 LeftCtrlKeysym = 0xffe3, RightCtrlKeysym = 0xffe4;

// Both Ctrl keys arrive as Qt::Key_Control, so only the scan code and the keysym tell left from
// right. The event can live on the stack because sendEvent() delivers it before returning and does
// not take ownership.
void sendCtrl(QWidget* key, QEvent::Type type, bool right) {
    QKeyEvent event(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier,
                    right ? RightCtrlScanCode : LeftCtrlScanCode, right ? RightCtrlKeysym : LeftCtrlKeysym, 0);
    QCoreApplication::sendEvent(key, &event);
}

}  // namespace

void press(QWidget* key, With with) {
    const QPoint middle = key->rect().center();
    switch (with) {
    case With::MouseLeft: QTest::mousePress(key, Qt::LeftButton, {}, middle); break;
    case With::MouseRight: QTest::mousePress(key, Qt::RightButton, {}, middle); break;
    case With::SpaceBar: QTest::keyPress(key, Qt::Key_Space); break;
    case With::LeftCtrl: sendCtrl(key, QEvent::KeyPress, false); break;
    case With::RightCtrl: sendCtrl(key, QEvent::KeyPress, true); break;
    }
}

void release(QWidget* key, With with) {
    const QPoint middle = key->rect().center();
    switch (with) {
    case With::MouseLeft: QTest::mouseRelease(key, Qt::LeftButton, {}, middle); break;
    case With::MouseRight: QTest::mouseRelease(key, Qt::RightButton, {}, middle); break;
    case With::SpaceBar: QTest::keyRelease(key, Qt::Key_Space); break;
    case With::LeftCtrl: sendCtrl(key, QEvent::KeyRelease, false); break;
    case With::RightCtrl: sendCtrl(key, QEvent::KeyRelease, true); break;
    }
}

void keyOnClock(QWidget* key, const std::vector<keying_test::TimedStretch>& stretches, With with,
                keyer::test::ScriptedKeyClock& clock) {
    for (const keying_test::TimedStretch& stretch : stretches) {
        if (stretch.mark) press(key, with);
        clock.runFor(stretch.length);
        if (stretch.mark) release(key, with);
    }
}

std::vector<keying_test::TimedStretch> handKeying(const QString& notation, double wpm, double jitter,
                                                  std::uint32_t seed) {
    return keying_test::keyedBy(keying_test::rhythmOf(notation), keying_test::Hand{wpm, wpm, jitter, seed});
}

}  // namespace window_keying
