#pragma once

#include "practice/Speaker.h"
#include "sound/AirConditions.h"
#include "sound/AudioOutput.h"

#include <QCheckBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace sound {
class MorsePlayer;
}
namespace ui {
class WindowHost;
}

// A practice text played a character at a time, each character said aloud once it has
// sounded, then the next.
class SpokenRun : public QObject {
    Q_OBJECT
public:
    SpokenRun(sound::AudioOutputFactory outputs, practice::Speaker& speaker, QObject* parent = nullptr);
    ~SpokenRun() override;

    // The Morse (spaced form) of one character; nothing when it has none.
    using MorseOf = std::function<std::optional<QString>(QChar)>;
    // Starts with the first character of `text`; blanks are passed over (the speech between
    // the characters is pause enough).
    void start(const QString& text, const sound::ToneSettings& tone, const sound::AirConditions& conditions,
               MorseOf morseOf);
    void stop();
    bool running() const { return running_; }
    // The silence before each character's Morse (see MorsePlayer::setLeadInMs).
    void setLeadInMs(int ms);

    // How long a character's name may take before the run goes on without it.
    static constexpr int LongestSpeechMs = 3000;

signals:
    void finished();
    void failed(const QString& detail);

private:
    void playNext();
    void sayPlayed();
    void spoken();

    std::unique_ptr<sound::MorsePlayer> player_;
    practice::Speaker& speaker_;
    QString text_;
    qsizetype next_ = 0;
    MorseOf morseOf_;
    bool running_ = false;
    bool awaitingSpeech_ = false;
    QTimer speechTimeout_;
};

// The practice window's option to say each character after it plays. Disabled, with the reason
// in its text, when no speech engine is installed. Kept in the settings store.
class SpokenCharactersOption : public QCheckBox {
    Q_OBJECT
public:
    SpokenCharactersOption(ui::WindowHost& host, sound::AudioOutputFactory outputs, QWidget* parent);
    ~SpokenCharactersOption() override;

    static inline const QString Section = QStringLiteral("frmPractice");

    // On and able to speak.
    bool wanted() const { return isEnabled() && isChecked(); }
    SpokenRun& run() { return *run_; }
    practice::Speaker& speaker() { return *speaker_; }
    void setLocale(const QLocale& locale) { speaker_->setLocale(locale); }
    void translate();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    ui::WindowHost& host_;
    std::unique_ptr<practice::Speaker> speaker_;
    std::unique_ptr<SpokenRun> run_;
};
