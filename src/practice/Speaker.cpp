#include "practice/Speaker.h"

#include <QTextToSpeech>

namespace practice {

SpeakerFactory& speakerFactory() {
    static SpeakerFactory factory = [] { return std::unique_ptr<Speaker>(new SystemSpeaker); };
    return factory;
}

SystemSpeaker::SystemSpeaker() {
    // Without an engine Qt would pick none and only warn: the speaker then says it has none.
    if (QTextToSpeech::availableEngines().isEmpty()) return;
    engine_ = new QTextToSpeech(this);
    connect(engine_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (!speaking_ || state == QTextToSpeech::Speaking) return;
        speaking_ = false;
        emit said();
    });
}

SpeechProblem SystemSpeaker::problem() const {
    if (!engine_) return SpeechProblem::NoEngine;
    return engine_->state() == QTextToSpeech::Error ? SpeechProblem::EngineFailed : SpeechProblem::None;
}

void SystemSpeaker::setLocale(const QLocale& locale) {
    if (engine_ && engine_->availableLocales().contains(locale)) engine_->setLocale(locale);
}

void SystemSpeaker::say(const QString& text) {
    if (problem() != SpeechProblem::None) {
        QMetaObject::invokeMethod(this, &Speaker::said, Qt::QueuedConnection);
        return;
    }
    speaking_ = true;
    engine_->say(text);
}

void SystemSpeaker::stop() {
    speaking_ = false;
    if (engine_) engine_->stop(QTextToSpeech::BoundaryHint::Immediate);
}

}  // namespace practice
