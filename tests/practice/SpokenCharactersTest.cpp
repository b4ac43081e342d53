// Each practice character said after it plays, through a scripted speaker in place of the
// system's text to speech.
#include "practice/PracticeWindow.h"
#include "practice/Speaker.h"
#include "practice/SpokenCharacters.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

// Says nothing aloud: records what it was asked to say and is done at once.
class ScriptedSpeaker final : public practice::Speaker {
public:
    ScriptedSpeaker(practice::SpeechProblem problem, QStringList& said) : problem_(problem), said_(said) {}
    practice::SpeechProblem problem() const override { return problem_; }
    void setLocale(const QLocale& locale) override { locale_ = locale; }
    void say(const QString& text) override {
        said_ << text;
        emit said();
    }
    void stop() override {}

private:
    practice::SpeechProblem problem_;
    QStringList& said_;
    QLocale locale_;
};

class SpokenCharactersTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const QDir data(QDir(testing_support::sourceDir()).filePath("data"));
        QFile::remove(folder.file("International.dic"));
        ASSERT_TRUE(QFile::copy(data.filePath("International.dic"), folder.file("International.dic")));
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        audio.next.sampleRate = 8000;
        savedFactory_ = practice::speakerFactory();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        practice::speakerFactory() = savedFactory_;
        qputenv("XDG_DATA_HOME", savedDataHome_);
    }
    void openWith(practice::SpeechProblem problem) {
        practice::speakerFactory() = [this, problem] { return std::make_unique<ScriptedSpeaker>(problem, said); };
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        action("mnuViewPractice")->trigger();
        practice = win().findChild<PracticeWindow*>();
        ASSERT_NE(practice, nullptr);
        option = practice->findChild<SpokenCharactersOption*>(QStringLiteral("chkSpeak"));
        ASSERT_NE(option, nullptr);
    }
    // Plays whatever the devices are given to the end, as long as new ones come.
    void playToTheEnd() {
        for (int rounds = 0; rounds < 50; ++rounds) {
            sound::test::FakeAudioOutput* device = audio.last();
            if (device) device->play(1 << 20);
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            if (audio.last() == device) return;
        }
    }

    QStringList said;
    PracticeWindow* practice = nullptr;
    SpokenCharactersOption* option = nullptr;
    testing_support::TempDir dataHome_;
    QByteArray savedDataHome_;
    practice::SpeakerFactory savedFactory_;
};

}  // namespace

TEST_F(SpokenCharactersTest, EachCharacterIsSaidAfterItPlaysAndThenTheRunIsScored) {
    openWith(practice::SpeechProblem::None);
    EXPECT_TRUE(option->isEnabled());
    EXPECT_EQ(option->text(), "Spea&k each character");
    option->setChecked(true);
    EXPECT_EQ(win().settings().read("Practice", "SpeakCharacters", "0"), "1") << "the option is kept";

    practice->spnLength->setValue(7);
    const qsizetype before = audio.made.size();
    practice->cmdPlay->click();
    ASSERT_EQ(practice->sentText(), "KKKKK MM") << "lesson 1, its new characters first";
    playToTheEnd();
    EXPECT_EQ(said, QStringList({"K", "K", "K", "K", "K", "M", "M"})) << "each character said, the blank passed over";
    EXPECT_EQ(audio.made.size() - before, 7) << "each character sounds by itself";
    auto* scoreTimer = practice->findChild<QTimer*>(QStringLiteral("tmrScore"));
    ASSERT_NE(scoreTimer, nullptr);
    EXPECT_TRUE(scoreTimer->isActive()) << "the run is scored a moment after its end, as always";
}

TEST_F(SpokenCharactersTest, WithoutASpeechEngineTheOptionIsOffAndSaysWhy) {
    openWith(practice::SpeechProblem::NoEngine);
    EXPECT_FALSE(option->isEnabled());
    EXPECT_EQ(option->text(), "Spea&k each character (no speech engine)");
    EXPECT_EQ(option->toolTip(), "No speech engine is installed, so the characters cannot be said.");

    option->setChecked(true);
    practice->spnLength->setValue(7);
    const qsizetype before = audio.made.size();
    practice->cmdPlay->click();
    playToTheEnd();
    EXPECT_TRUE(said.isEmpty());
    EXPECT_EQ(audio.made.size() - before, 1) << "the run plays whole, as without the option";
}
