#pragma once

#include "practice/CallsignDrill.h"
#include "sound/AudioOutput.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
namespace sound {
class MorsePlayer;
}
namespace ui {
class WindowHost;
}

// The callsign drill in the practice window: its button plays a call, the user types it and
// presses Enter; the first call comes at the window's character speed (`startSpeed`), the next
// faster after a call copied right and slower after a miss. At the end the drill's score goes
// into the score list (cboScores, which the window places where it has room), the best first.
// How the drill goes is told in the window's result line, `status`.
class CallsignDrillPanel : public QWidget {
    Q_OBJECT
public:
    CallsignDrillPanel(ui::WindowHost& host, sound::AudioOutputFactory outputs, QLabel* status, QSpinBox* startSpeed,
                       QWidget* parent, QString scoresPath = practice::DrillScores::defaultPath());
    ~CallsignDrillPanel() override;

    static constexpr int CallsInADrill = 25;
    static inline const QString Section = QStringLiteral("frmCallsignDrill");

    void translate();
    bool running() const { return drill_.has_value(); }
    const practice::DrillScores& scores() const { return scores_; }
    // The drill going on, for what is played.
    const std::optional<practice::CallsignDrill>& drill() const { return drill_; }

    QPushButton* cmdDrill = nullptr;
    QLineEdit* txtCall = nullptr;
    QComboBox* cboScores = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void startOrStop();
    void stop();
    void playCall();
    void answered();
    void finish();
    void showScores();
    void showStatus(const QString& last);
    QString text(const char* key, const QString& builtIn) const;

    ui::WindowHost& host_;
    QLabel* status_;
    QSpinBox* startSpeed_;
    std::unique_ptr<sound::MorsePlayer> player_;
    practice::DrillScores scores_;
    std::optional<practice::CallsignDrill> drill_;
    QString lastAnswer_;
};
