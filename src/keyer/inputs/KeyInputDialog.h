#pragma once

#include "keyer/inputs/KeyInputSettings.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
namespace ui {
class WindowHost;
}

namespace keyer {

class KeyInputs;

// The serial key's port and which of its lines are the straight key and the paddles; the MIDI
// key's source and which notes they are. Shows what is stored; OK stores what it shows (the
// device in use stays as it is) and closes, a store that cannot be written is told and the dialog
// stays.
class KeyInputDialog : public QDialog {
    Q_OBJECT
public:
    KeyInputDialog(ui::WindowHost& host, KeyInputs& inputs);

    KeyInputSettings shownSettings() const;

    QLabel* lblPort = nullptr;
    QComboBox* cboPort = nullptr;
    QLabel* lblKeyLine = nullptr;
    QComboBox* cboKeyLine = nullptr;
    QLabel* lblDotLine = nullptr;
    QComboBox* cboDotLine = nullptr;
    QLabel* lblDashLine = nullptr;
    QComboBox* cboDashLine = nullptr;
    QLabel* lblMidiSource = nullptr;
    QComboBox* cboMidiSource = nullptr;
    QLabel* lblKeyNote = nullptr;
    QSpinBox* spnKeyNote = nullptr;
    QLabel* lblDotNote = nullptr;
    QSpinBox* spnDotNote = nullptr;
    QLabel* lblDashNote = nullptr;
    QSpinBox* spnDashNote = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void translate();
    void display(const KeyInputSettings& settings);
    void okClicked();
    std::optional<QString> text(const char* key);

    ui::WindowHost& host_;
    KeyInputSettings stored_;
};

}  // namespace keyer
