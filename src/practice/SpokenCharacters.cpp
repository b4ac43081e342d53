#include "practice/SpokenCharacters.h"

#include "platform/settings/SettingsStore.h"
#include "platform/ui/WindowHost.h"
#include "sound/MorsePlayer.h"

namespace {

const QString kSettingsSection = QStringLiteral("Practice");
const QString kSpeakKey = QStringLiteral("SpeakCharacters");

}  // namespace

SpokenRun::SpokenRun(sound::AudioOutputFactory outputs, practice::Speaker& speaker, QObject* parent)
    : QObject(parent), player_(std::make_unique<sound::MorsePlayer>(std::move(outputs))), speaker_(speaker) {
    speechTimeout_.setSingleShot(true);
    speechTimeout_.setInterval(LongestSpeechMs);
    connect(player_.get(), &sound::MorsePlayer::finished, this, &SpokenRun::sayPlayed);
    connect(player_.get(), &sound::MorsePlayer::errorOccurred, this, [this](sound::AudioError, const QString& detail) {
        stop();
        emit failed(detail);
    });
    // Queued, so that the next character is not started from inside the speaker's own signal.
    connect(&speaker_, &practice::Speaker::said, this, &SpokenRun::spoken, Qt::QueuedConnection);
    connect(&speechTimeout_, &QTimer::timeout, this, &SpokenRun::spoken);
}

SpokenRun::~SpokenRun() = default;

void SpokenRun::setLeadInMs(int ms) { player_->setLeadInMs(ms); }

void SpokenRun::start(const QString& text, const sound::ToneSettings& tone, const sound::AirConditions& conditions,
                      MorseOf morseOf) {
    stop();
    text_ = text;
    next_ = 0;
    morseOf_ = std::move(morseOf);
    player_->setSettings(tone);
    player_->setConditions(conditions);
    player_->setForm(sound::MorseForm::Spaced);
    running_ = true;
    playNext();
}

void SpokenRun::stop() {
    running_ = false;
    awaitingSpeech_ = false;
    speechTimeout_.stop();
    player_->stop();
    speaker_.stop();
}

void SpokenRun::playNext() {
    while (next_ < text_.size() && text_[next_].isSpace()) ++next_;
    if (next_ >= text_.size()) {
        running_ = false;
        emit finished();
        return;
    }
    const std::optional<QString> morse = morseOf_ ? morseOf_(text_[next_]) : std::nullopt;
    if (!morse) {  // a character without a code is passed over
        ++next_;
        playNext();
        return;
    }
    player_->play(*morse);
}

void SpokenRun::sayPlayed() {
    if (!running_) return;
    awaitingSpeech_ = true;
    speechTimeout_.start();
    speaker_.say(QString(text_[next_]));
}

void SpokenRun::spoken() {
    if (!running_ || !awaitingSpeech_) return;
    awaitingSpeech_ = false;
    speechTimeout_.stop();
    ++next_;
    playNext();
}

SpokenCharactersOption::SpokenCharactersOption(ui::WindowHost& host, sound::AudioOutputFactory outputs, QWidget* parent)
    : QCheckBox(parent), host_(host), speaker_(practice::speakerFactory()()),
      run_(std::make_unique<SpokenRun>(std::move(outputs), *speaker_)) {
    setObjectName(QStringLiteral("chkSpeak"));
    setChecked(host_.settings().read(kSettingsSection, kSpeakKey, QStringLiteral("0")).trimmed() == u'1');
    connect(this, &QCheckBox::toggled, this,
            [this](bool on) { host_.settings().write(kSettingsSection, kSpeakKey, on ? QStringLiteral("1") : QStringLiteral("0")); });
    translate();
}

SpokenCharactersOption::~SpokenCharactersOption() {
    run_.reset();  // before the speaker it uses
}

void SpokenCharactersOption::translate() {
    const QString caption = ui::messageText(host_, QStringLiteral("chkSpeak"), Section, QStringLiteral("Spea&k each character"));
    const auto told = [this](const char* key, const char* builtIn) {
        return ui::messageText(host_, QString::fromLatin1(key), Section, QString::fromLatin1(builtIn));
    };
    QString reason, shortReason;
    switch (speaker_->problem()) {
    case practice::SpeechProblem::None:
        break;
    case practice::SpeechProblem::NoEngine:
        reason = told("NoSpeechEngine", "No speech engine is installed, so the characters cannot be said.");
        shortReason = told("NoSpeechEngineShort", "no speech engine");
        break;
    case practice::SpeechProblem::EngineFailed:
        reason = told("SpeechFailed", "The speech engine does not work, so the characters cannot be said.");
        shortReason = told("SpeechFailedShort", "speech fails");
        break;
    }
    setEnabled(reason.isEmpty());
    // The reason in short is part of the text, so that it is seen and read out with the option.
    setText(reason.isEmpty() ? caption : told("SpeakUnavailable", "%1 (%2)").arg(caption, shortReason));
    setToolTip(reason);
    setAccessibleDescription(reason);
}

void SpokenCharactersOption::hideEvent(QHideEvent* event) {
    run_->stop();
    QCheckBox::hideEvent(event);
}
