#pragma once

#include "keyer/inputs/KeyInputs.h"

#include <QObject>

#include <memory>

class QAction;
class QMenu;
namespace ui {
class WindowHost;
}

namespace keyer {

// View > Manual Key > Key Input: the keyboard and mouse alone, a serial key or a MIDI key, and
// their settings; as stored. A device that cannot be opened or goes away is told, and the
// keyboard and the mouse key alone again (and are stored as the choice).
class KeyInputMenu : public QObject {
    Q_OBJECT
public:
    // Adds the submenu to `keyMenu` and opens the stored device.
    KeyInputMenu(ui::WindowHost& host, QMenu* keyMenu, std::unique_ptr<KeyInputs> inputs = nullptr);

    KeyInputs& inputs() { return *inputs_; }

signals:
    void contact(keyer::KeyContact contact, bool down);

private:
    void chosen(KeyDevice device);
    void openSettings();
    void apply(KeyInputSettings settings);
    void showDevice(KeyDevice device);
    void deviceLost(KeyDevice device);
    void store(const KeyInputSettings& settings);
    QString text(const char* key, const char* builtIn);

    ui::WindowHost& host_;
    std::unique_ptr<KeyInputs> inputs_;
    QAction* window_ = nullptr;
    QAction* serial_ = nullptr;
    QAction* midi_ = nullptr;
};

}  // namespace keyer
