#pragma once

#include "sound/SoundSettings.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
namespace ui {
class WindowHost;
}

// The sound options: pitch, speed, Farnsworth speed, extra word space, volume and rise time of played and
// exported Morse, the manual key's sidetone (on or off, its pitch and volume), the silence sent
// to the output before what is played and before the sidetone (its lead-in), and the input
// Sound > Listen reads (the system's default, or one of the inputs listed now). It shows
// what the settings store holds; OK stores what it shows and closes, and a store that cannot
// be written is reported with the dialog left open.
class SoundSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SoundSettingsDialog(ui::WindowHost& host);

    // The settings as the dialog shows them.
    sound::SoundSettings shownSettings() const;
    // Why the manual key has no tone (no audio output device), under the sidetone's options.
    void showSidetoneProblem(const QString& problem);

    QGroupBox* fraPlay = nullptr;
    QLabel* lblPitch = nullptr;
    QSpinBox* spnPitch = nullptr;
    QLabel* lblWPM = nullptr;
    QSpinBox* spnWPM = nullptr;
    QLabel* lblFarnsworth = nullptr;
    QSpinBox* spnFarnsworth = nullptr;
    QLabel* lblWordSpace = nullptr;
    QSpinBox* spnWordSpace = nullptr;
    QLabel* lblVolume = nullptr;
    QSpinBox* spnVolume = nullptr;
    QLabel* lblRise = nullptr;
    QSpinBox* spnRise = nullptr;
    QGroupBox* fraSidetone = nullptr;
    QCheckBox* chkSidetone = nullptr;
    QLabel* lblSidetonePitch = nullptr;
    QSpinBox* spnSidetonePitch = nullptr;
    QLabel* lblSidetoneVolume = nullptr;
    QSpinBox* spnSidetoneVolume = nullptr;
    QLabel* lblSidetoneProblem = nullptr;
    QGroupBox* fraOutput = nullptr;
    QLabel* lblLeadIn = nullptr;
    QSpinBox* spnLeadIn = nullptr;
    QGroupBox* fraListen = nullptr;
    QLabel* lblInputDevice = nullptr;
    QComboBox* cboInputDevice = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void translate();
    void display(const sound::SoundSettings& settings);
    void listInputs(const QByteArray& stored);
    void speedChanged();
    void sidetoneToggled(bool on);
    void okClicked();
    // The text of `key` in the dialog's section; nothing when the language file has none.
    std::optional<QString> text(const char* key);

    ui::WindowHost& host_;
};
