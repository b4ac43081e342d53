#pragma once

#include "practice/PracticeConditions.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>

class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;
namespace ui {
class WindowHost;
}

// The conditions on the air of the practice: noise, fading, another station and a sloppy fist,
// each on or off with its values, and the seed that makes them the same again. OK stores them.
class ConditionsDialog : public QDialog {
    Q_OBJECT
public:
    ConditionsDialog(ui::WindowHost& host, QWidget* parent);

    practice::PracticeConditions conditions() const;
    void show(const practice::PracticeConditions& conditions);

    QGroupBox* grpNoise = nullptr;
    QSpinBox* spnSNR = nullptr;
    QSpinBox* spnBandwidth = nullptr;
    QGroupBox* grpFading = nullptr;
    QSpinBox* spnFadeDepth = nullptr;
    QDoubleSpinBox* spnFadeRate = nullptr;
    QGroupBox* grpQRM = nullptr;
    QSpinBox* spnQRMPitch = nullptr;
    QSpinBox* spnQRMWPM = nullptr;
    QSpinBox* spnQRMLevel = nullptr;
    QGroupBox* grpFist = nullptr;
    QSpinBox* spnFistSpread = nullptr;
    QSpinBox* spnSeed = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    static inline const QString Section = QStringLiteral("frmConditions");

private:
    void build();
    void translate();
    QString text(const char* key, const QString& builtIn) const;

    ui::WindowHost& host_;
};

// The practice window's button that opens the conditions, and says which are on.
class ConditionsButton : public QPushButton {
    Q_OBJECT
public:
    ConditionsButton(ui::WindowHost& host, QWidget* parent);

    // The conditions stored, for a run whose own seed is `runSeed`; the other station calls in
    // Latin letters, whatever the practice's alphabet.
    sound::AirConditions forRun(quint32 runSeed) const;
    void translate();
    // The dialog while it is open.
    ConditionsDialog* dialog() const { return dialog_; }

private:
    void openDialog();

    ui::WindowHost& host_;
    QPointer<ConditionsDialog> dialog_;
};
