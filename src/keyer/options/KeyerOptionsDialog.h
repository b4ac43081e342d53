#pragma once

#include "keyer/KeyerSettings.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
namespace ui {
class WindowHost;
}

// How the paddles key: their mode, the dot and dash memories, the typeahead, swapped paddles and
// the weight. It shows what the settings store holds; OK stores what it shows (the keyer's other
// choices as they are stored) and closes, and a store that cannot be written is reported with
// the dialog left open.
class KeyerOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit KeyerOptionsDialog(ui::WindowHost& host);

    // The stored choices with those the dialog shows.
    keyer::KeyerSettings shownSettings() const;

    QLabel* lblMode = nullptr;
    QComboBox* cboMode = nullptr;
    QCheckBox* chkDotMemory = nullptr;
    QCheckBox* chkDashMemory = nullptr;
    QCheckBox* chkTypeahead = nullptr;
    QCheckBox* chkSwapPaddles = nullptr;
    QLabel* lblWeight = nullptr;
    QSpinBox* spnWeight = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void translate();
    void display(const keyer::KeyerSettings& settings);
    void okClicked();
    std::optional<QString> text(const char* key);

    ui::WindowHost& host_;
    keyer::KeyerSettings stored_;
};
