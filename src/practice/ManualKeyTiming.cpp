#include "practice/ManualKeyTiming.h"

#include "platform/ui/WindowHost.h"
#include "practice/TimingDialog.h"

#include <QAction>
#include <QMenu>

ManualKeyTiming::ManualKeyTiming(ui::WindowHost& host, QMenu* keyMenu) : QObject(keyMenu), host_(host) {
    keyMenu->addSeparator();
    action_ = keyMenu->addAction(QStringLiteral("&Timing..."));
    action_->setObjectName(QStringLiteral("mnuKeyTiming"));
    connect(action_, &QAction::triggered, this, &ManualKeyTiming::show);
}

// The timing window, while it is open, follows the key.
void ManualKeyTiming::keyed(const keyer::KeyTransition& transition, double heardWpm) {
    record_.add(transition, keyer::dotMicrosecondsAt(heardWpm));
    auto* shown = host_.window()->findChild<TimingDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (shown && shown->isVisible()) shown->setRun(record_.transitions(), record_.dotMicroseconds());
}

void ManualKeyTiming::show() {
    TimingDialog::showFor(host_, host_.window(), record_.transitions(), record_.dotMicroseconds());
}
