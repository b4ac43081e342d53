#pragma once

#include "keyer/KeyTime.h"
#include "practice/KeyedTiming.h"

#include <QObject>

class QAction;
class QMenu;
namespace ui {
class WindowHost;
}

// The timing of the main window's key: the key hands over every transition with the speed it
// heard, the last words are kept, and the menu's command shows them in the timing window, which
// follows the key while it is open.
class ManualKeyTiming : public QObject {
    Q_OBJECT
public:
    // Adds "Timing..." (object name "mnuKeyTiming") to `keyMenu`.
    ManualKeyTiming(ui::WindowHost& host, QMenu* keyMenu);

    void keyed(const keyer::KeyTransition& transition, double heardWpm);
    const practice::KeyingRecord& record() const { return record_; }
    QAction* action() const { return action_; }
    void show();

private:
    ui::WindowHost& host_;
    QAction* action_;
    practice::KeyingRecord record_;
};
