#pragma once

#include "keyer/inputs/KeyingOut.h"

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

// The port and lines that key the transmitter, the lead time and the tail. Shows what is stored;
// OK stores what it shows (whether keying out is on stays as it is) and closes; a store that
// cannot be written is told and the dialog stays.
class KeyingOutDialog : public QDialog {
    Q_OBJECT
public:
    explicit KeyingOutDialog(ui::WindowHost& host);

    KeyingOutSettings shownSettings() const;

    QLabel* lblPort = nullptr;
    QComboBox* cboPort = nullptr;
    QLabel* lblKeyLine = nullptr;
    QComboBox* cboKeyLine = nullptr;
    QLabel* lblPttLine = nullptr;
    QComboBox* cboPttLine = nullptr;
    QLabel* lblLead = nullptr;
    QSpinBox* spnLead = nullptr;
    QLabel* lblTail = nullptr;
    QSpinBox* spnTail = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void translate();
    void okClicked();
    std::optional<QString> text(const char* key);

    ui::WindowHost& host_;
    KeyingOutSettings stored_;
};

}  // namespace keyer
