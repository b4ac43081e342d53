#pragma once

#include "sound/recording/RecordingDecoder.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class WindowHost;
}

// The decoder's locks for Sound > Listen and File > Open Recording: a speed or a range of speeds, and a pitch, written as
// on the command line ("20", "15-25", "700"); an empty box is no lock. OK takes them when both
// can be read, and otherwise says what is wrong and stays open.
class DecoderLocksDialog : public QDialog {
    Q_OBJECT
public:
    enum class Field { Speed, Pitch };

    DecoderLocksDialog(ui::WindowHost& host, const recording::DecoderLocks& locks, Field focus = Field::Speed);

    // The locks taken by OK (those given, until then).
    const recording::DecoderLocks& locks() const { return locks_; }

    QLabel* lblSpeedLock = nullptr;
    QLineEdit* txtSpeedLock = nullptr;
    QLabel* lblPitchLock = nullptr;
    QLineEdit* txtPitchLock = nullptr;
    QLabel* lblLockHint = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void translate();
    void okClicked();
    std::optional<QString> text(const char* key) const;

    ui::WindowHost& host_;
    recording::DecoderLocks locks_;
};
