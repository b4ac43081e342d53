#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTextToSpeech;

// What says a practice character aloud: the system's text to speech in the program, a script
// in the tests.
namespace practice {

enum class SpeechProblem { None, NoEngine, EngineFailed };

class Speaker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Why nothing can be said now, if so.
    virtual SpeechProblem problem() const = 0;
    virtual void setLocale(const QLocale& locale) = 0;
    // Says `text`; said() follows when it has been said (or could not be).
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;

signals:
    void said();
};

using SpeakerFactory = std::function<std::unique_ptr<Speaker>()>;
// The factory the practice window takes its speaker from: Qt's text to speech unless a test has
// put its own in.
SpeakerFactory& speakerFactory();

// Qt's text to speech with its default engine; NoEngine when none is installed.
class SystemSpeaker final : public Speaker {
    Q_OBJECT
public:
    SystemSpeaker();
    SpeechProblem problem() const override;
    void setLocale(const QLocale& locale) override;
    void say(const QString& text) override;
    void stop() override;

private:
    QTextToSpeech* engine_ = nullptr;
    bool speaking_ = false;
};

}  // namespace practice
