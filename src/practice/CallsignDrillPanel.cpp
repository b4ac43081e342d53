#include "practice/CallsignDrillPanel.h"

#include "platform/ui/WindowHost.h"
#include "practice/LatinMorse.h"
#include "sound/MorsePlayer.h"
#include "sound/SoundSettings.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <tuple>

CallsignDrillPanel::CallsignDrillPanel(ui::WindowHost& host, sound::AudioOutputFactory outputs, QLabel* status,
                                       QSpinBox* startSpeed, QWidget* parent, QString scoresPath)
    : QWidget(parent), host_(host), status_(status), startSpeed_(startSpeed), player_(std::make_unique<sound::MorsePlayer>(std::move(outputs))),
      scores_(std::move(scoresPath)) {
    setObjectName(QStringLiteral("pnlDrill"));
    build();
    const practice::DrillScores::Problem problem = scores_.load();
    translate();
    if (problem == practice::DrillScores::Problem::CannotRead) {
        status_->setText(text("CannotRead", QStringLiteral("The score list cannot be read: %1")).arg(scores_.fileProblem().message()));
    } else if (problem == practice::DrillScores::Problem::Damaged) {
        status_->setText(text("Damaged", QStringLiteral("The score list %1 could not be read; it will be kept under a new name."))
                                    .arg(scores_.path()));
    }
    connect(player_.get(), &sound::MorsePlayer::errorOccurred, this, [this](sound::AudioError, const QString& detail) {
        stop();
        const QString told = text("NoSound", QStringLiteral("The drill cannot be heard: no sound device works."));
        status_->setText(detail.isEmpty() ? told : told + u' ' + detail);
    });
}

CallsignDrillPanel::~CallsignDrillPanel() = default;

void CallsignDrillPanel::build() {
    cmdDrill = new QPushButton(this);
    cmdDrill->setObjectName(QStringLiteral("cmdDrill"));
    txtCall = new QLineEdit(this);
    txtCall->setObjectName(QStringLiteral("txtCall"));
    // Room for the longest call, a portable one of two letters' prefix and three of suffix.
    txtCall->setMinimumWidth(txtCall->fontMetrics().horizontalAdvance(QStringLiteral("2E0WWW/P")) + 16);
    txtCall->setEnabled(false);
    cboScores = new QComboBox(this);
    cboScores->setObjectName(QStringLiteral("cboScores"));
    cboScores->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboScores->setMinimumContentsLength(6);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cmdDrill);
    row->addWidget(txtCall, 1);
    row->addWidget(cboScores, 1);

    connect(cmdDrill, &QPushButton::clicked, this, &CallsignDrillPanel::startOrStop);
    connect(txtCall, &QLineEdit::returnPressed, this, &CallsignDrillPanel::answered);
}

QString CallsignDrillPanel::text(const char* key, const QString& builtIn) const {
    return ui::messageText(host_, QString::fromLatin1(key), Section, builtIn);
}

void CallsignDrillPanel::translate() {
    cmdDrill->setText(running() ? text("cmdDrillStop", QStringLiteral("Stop dr&ill")) : text("cmdDrill", QStringLiteral("Callsign dr&ill")));
    // No captions, for the room: the fields are named for the screen reader and the pointer.
    const std::tuple<QWidget*, const char*, const char*> names[] = {
        {txtCall, "txtCall", "The call you heard"},
        {cboScores, "cboScores", "The drill's best scores"}};
    for (const auto& [field, key, builtIn] : names) {
        const QString name = text(key, QString::fromLatin1(builtIn));
        field->setAccessibleName(name);
        field->setToolTip(name);
    }
    txtCall->setPlaceholderText(text("CallHint", QStringLiteral("call")));
    showScores();
    if (running()) showStatus(lastAnswer_);
}

// A drill ends unscored when the window goes; the texts are not read then, as the main window
// may be going too.
void CallsignDrillPanel::hideEvent(QHideEvent* event) {
    player_->stop();
    drill_.reset();
    txtCall->setEnabled(false);
    QWidget::hideEvent(event);
}

void CallsignDrillPanel::showEvent(QShowEvent* event) {
    translate();
    QWidget::showEvent(event);
}

void CallsignDrillPanel::startOrStop() {
    if (running()) {
        stop();
        status_->setText(text("Stopped", QStringLiteral("The drill was stopped; it is not scored.")));
        return;
    }
    drill_.emplace(practice::DrillOptions{startSpeed_->value(), CallsInADrill, 2,
                                          static_cast<quint32>(QDateTime::currentMSecsSinceEpoch())});
    lastAnswer_.clear();
    txtCall->setEnabled(true);
    txtCall->clear();
    txtCall->setFocus();
    translate();
    playCall();
}

void CallsignDrillPanel::stop() {
    player_->stop();
    drill_.reset();
    txtCall->setEnabled(false);
    cmdDrill->setText(text("cmdDrill", QStringLiteral("Callsign dr&ill")));
}

void CallsignDrillPanel::playCall() {
    const std::optional<QString> morse = practice::latinMorse(host_.programFolder(), drill_->call());
    if (!morse) {
        stop();
        status_->setText(text("NoCode", QStringLiteral("The Latin dictionary cannot send the calls.")));
        return;
    }
    const sound::SoundSettings sound = sound::SoundSettings::read(host_.settings());
    sound::ToneSettings tone = sound.tone();
    tone.wpm = drill_->speed();
    tone.farnsworthWpm = 0;
    tone.extraWordSpace = 0;
    player_->setSettings(tone);
    player_->setLeadInMs(sound.leadInMs);
    player_->setForm(sound::MorseForm::Spaced);
    showStatus(lastAnswer_);
    player_->play(*morse);
}

void CallsignDrillPanel::answered() {
    if (!running()) return;
    player_->stop();
    const std::optional<practice::CallsignDrill::Answer> a = drill_->answer(txtCall->text());
    txtCall->clear();
    if (!a) return;
    lastAnswer_ = a->right ? text("Right", QStringLiteral("%1 right, %2 points.")).arg(a->sent).arg(a->points)
                           : text("Missed", QStringLiteral("Missed: it was %1.")).arg(a->sent);
    if (drill_->finished()) {
        finish();
    } else {
        playCall();
    }
}

void CallsignDrillPanel::finish() {
    const practice::CallsignDrill done = *drill_;
    stop();
    practice::DrillScores::Problem problem;
    const int place = scores_.add({QDateTime::currentDateTimeUtc(), done.score(), done.right(), done.calls(),
                                   startSpeed_->value(), done.topSpeed()},
                                  problem);
    QString told = text("Done", QStringLiteral("%1 Drill over: %2 of %3 right, top speed %4 WPM, %5 points."))
                       .arg(lastAnswer_)
                       .arg(done.right())
                       .arg(done.calls())
                       .arg(done.topSpeed())
                       .arg(done.score());
    if (place >= 0) told += u' ' + text("Place", QStringLiteral("Place %1 in the list.")).arg(place + 1);
    if (problem != practice::DrillScores::Problem::None) {
        told += u' ' + text("CannotStore", QStringLiteral("The score cannot be stored: %1")).arg(scores_.fileProblem().message());
    }
    status_->setText(told);
    showScores();
    cboScores->setCurrentIndex(std::max(place, 0));
}

void CallsignDrillPanel::showScores() {
    cboScores->clear();
    const QLocale locale;
    for (const practice::DrillScore& s : scores_.scores()) {
        cboScores->addItem(text("ScoreItem", QStringLiteral("%1 points, %2 of %3 right, up to %4 WPM (%5)"))
                               .arg(s.score)
                               .arg(s.right)
                               .arg(s.calls)
                               .arg(s.topWpm)
                               .arg(locale.toString(s.when.toLocalTime(), QLocale::ShortFormat)));
    }
    cboScores->setPlaceholderText(text("NoScores", QStringLiteral("No drill scores yet")));
    cboScores->setEnabled(cboScores->count() > 0);
}

void CallsignDrillPanel::showStatus(const QString& last) {
    const QString now = text("Status", QStringLiteral("Call %1 of %2 at %3 WPM; %4 points."))
                            .arg(drill_->number())
                            .arg(drill_->calls())
                            .arg(drill_->speed())
                            .arg(drill_->score());
    status_->setText(last.isEmpty() ? now : last + u' ' + now);
}
