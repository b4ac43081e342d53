#pragma once

#include "keyer/KeyClock.h"
#include "practice/KeyedTiming.h"
#include "practice/KochCourse.h"
#include "practice/PracticeProgress.h"
#include "sound/AudioOutput.h"
#include "sound/MorsePlayer.h"
#include "sound/Sidetone.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class PracticeKey;
class ProgressDialog;
class TimingDialog;
namespace ui {
class WindowHost;
}

// Practice in copying and in sending. Copying, the window plays a Koch lesson's groups (or groups
// of all the characters, common words, callsigns, QSO text or the main window's text) at the
// speeds set in it, the user types what they hear, and Stop (or a moment after the end) scores
// the answer, shows what was sent and stores the run; copied on paper, the user enters their
// count of errors instead. At 90 % the next lesson is set. Sending, the window shows the groups,
// the user keys them on the window's key, and Stop scores the letters keyed against them and
// shows the timing of the run. The course's order can be edited (an empty box gives the
// standard one back) and is stored with the runs.
class PracticeWindow : public QWidget {
    Q_OBJECT
public:
    // The practice window of the main window `host`: made on the first call, shown and brought
    // to the front on each.
    static PracticeWindow* showFor(ui::WindowHost& host, sound::AudioOutputFactory outputs);

    PracticeWindow(ui::WindowHost& host, sound::AudioOutputFactory outputs,
                   QString progressPath = practice::PracticeProgress::defaultPath(), QWidget* parent = nullptr);
    ~PracticeWindow() override;

    // The text of the run playing or last played (or shown to be keyed).
    const QString& sentText() const { return sent_; }
    enum class Mode { Copy, Send };
    Mode mode() const;
    // What is practised, in the order of cboSource.
    enum class Source { Koch, Groups, Words, Callsigns, Qso, Pane };
    Source source() const;
    // The clock the window's key is timed by, and the answer's keys once the sound has ended
    // (the machine's unless a test gives its own).
    void setKeyClock(std::shared_ptr<keyer::KeyClock> clock);
    // The time of the sound as heard, in milliseconds from its start: the device's while it
    // plays, then the window's clock.
    double heardMs() const;
    // When each character of the text played ends in its sound.
    const QList<double>& sentEndsMs() const { return sentEndsMs_; }
    // How often, while the sound plays, what has been heard is looked at (for head copy).
    static constexpr int HeardIntervalMs = 50;
    // The timing window of the last Send run, once there was one.
    TimingDialog* timingWindow() const;
    // The progress charts, once they were opened.
    ProgressDialog* progressWindow() const;
    const practice::PracticeProgress& progress() const { return progress_; }
    // How long after the end of the sound the answer is scored, for the last characters typed.
    static constexpr int ScoreAfterEndMs = 2500;

    QComboBox* cboMode = nullptr;
    QComboBox* cboAlphabet = nullptr;
    QComboBox* cboSource = nullptr;
    QLineEdit* txtOrder = nullptr;
    QSpinBox* spnLesson = nullptr;
    QLabel* lblCharacters = nullptr;
    QSpinBox* spnGroup = nullptr;
    QSpinBox* spnLength = nullptr;
    QComboBox* cboUnit = nullptr;
    QSpinBox* spnWPM = nullptr;
    QSpinBox* spnFarnsworth = nullptr;
    QCheckBox* chkPaper = nullptr;
    QCheckBox* chkHead = nullptr;
    QPushButton* cmdPlay = nullptr;
    QPushButton* cmdStop = nullptr;
    QPlainTextEdit* txtAnswer = nullptr;
    QPlainTextEdit* txtSent = nullptr;
    QSpinBox* spnErrors = nullptr;
    QPushButton* cmdScorePaper = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* cmdKey = nullptr;
    QPushButton* cmdTiming = nullptr;
    QPushButton* cmdProgress = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void translate();
    QString text(const char* key, const QString& builtIn) const;
    practice::Alphabet alphabet() const;
    practice::Alphabet codeAlphabet() const;
    practice::KochCourse course() const;
    void alphabetChanged();
    void lessonChanged();
    void orderEdited();
    void modeChanged();
    void sourceChanged();
    void enableSourceFields();
    QString nextPracticeText(QString& problem);
    QString textOfSource(int characterCount, quint32 seed, QString& problem) const;
    void play();
    void beginSending(const QString& toKey);
    void showKeyedLetters();
    void scoreSending();
    void endSending();
    void showTiming();
    void showProgress();
    practice::Reading morseReading(QString& problem) const;
    void stopAndScore();
    void score();
    void scorePaperCopy();
    void awaitPaperCount(bool waiting);
    bool countingOwnErrors() const;
    void copyWayChosen(QCheckBox* chosen);
    void soundEnded();
    void showHeardGroups();
    void answerChanged(int position, int removed, int added);
    QStringList responseLines(const practice::CopyScore& result) const;
    QStringList scoreLines(const practice::CopyScore& result) const;
    void finishRun(const QString& mode, double fraction, const QMap<QChar, practice::CharacterTally>& tallies,
                   QStringList lines);
    static int percentOf(double fraction);
    void showResult(const QString& result);
    void addToResult(const QString& told);
    void playerFailed(const QString& detail);
    void showProgressProblem(practice::PracticeProgress::Problem problem);
    std::optional<QString> morseOf(const QString& text, QString& problem) const;
    void setRunning(bool running);

    ui::WindowHost& host_;
    practice::PracticeProgress progress_;
    std::unique_ptr<sound::MorsePlayer> player_;
    std::unique_ptr<sound::Sidetone> sidetone_;  // the tone of the window's key
    QTimer* scoreTimer_ = nullptr;
    QTimer* heardTimer_ = nullptr;
    std::shared_ptr<keyer::KeyClock> clock_;
    QList<double> sentEndsMs_;     // when each character of the text ends in the sound
    double soundMs_ = 0;           // the whole sound
    std::optional<keyer::KeyTime> soundEndedAt_;
    QList<double> typedAtMs_;      // when each character of the answer was typed, by heardMs()
    PracticeKey* key_ = nullptr;
    practice::Reading reading_;
    QString sent_;
    QBoxLayout* buttonsRow_ = nullptr;  // Play, Stop and the like
    QBoxLayout* paperRow_ = nullptr;    // the errors counted on paper
    sound::AirConditions runConditions_;  // the conditions on the air of the run playing
    bool running_ = false;
    bool awaitingPaper_ = false;
};
