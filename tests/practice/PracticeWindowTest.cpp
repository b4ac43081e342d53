#include "about/HelpLauncher.h"
#include "practice/PracticeWindow.h"
#include "platform/ui/Announcement.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

class PracticeWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const QDir data(QDir(testing_support::sourceDir()).filePath("data"));
        for (const char* name : {"International.dic", "Russian.dic"}) {
            QFile::remove(folder.file(name));
            ASSERT_TRUE(QFile::copy(data.filePath(name), folder.file(name)));
        }
        // The runs go to the test's own data folder.
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        audio.next.sampleRate = 8000;
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        qputenv("XDG_DATA_HOME", savedDataHome_);
    }

    PracticeWindow* openPractice() {
        action("mnuViewPractice")->trigger();
        auto* practice = win().findChild<PracticeWindow*>();
        EXPECT_NE(practice, nullptr);
        return practice;
    }

    testing_support::TempDir dataHome_;
    QByteArray savedDataHome_;
};

}  // namespace

TEST_F(PracticeWindowTest, ACopyRunOfLessonOneTypedBackRightScoresAllAndIsStored) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->windowTitle(), "Practice");
    EXPECT_EQ(practice->spnLesson->value(), 1);
    EXPECT_EQ(practice->lblCharacters->text(), "K M");
    practice->spnLength->setValue(12);
    practice->cmdPlay->click();
    ASSERT_FALSE(audio.made.isEmpty());
    EXPECT_GT(audio.made.last()->play(4000), 0) << "the lesson sounds";
    EXPECT_TRUE(practice->sentText().startsWith("KKKKK MMMMM ")) << "the new characters first";
    EXPECT_EQ(QString(practice->sentText()).remove(u' ').remove(u'K').remove(u'M'), "");
    EXPECT_TRUE(practice->cmdStop->isEnabled());

    typeInto(practice->txtAnswer, practice->sentText().toLower());
    practice->cmdStop->click();
    EXPECT_TRUE(practice->lblResult->text().startsWith("12 of 12 right (100 %)")) << practice->lblResult->text().toStdString();
    EXPECT_TRUE(practice->lblResult->text().contains("lesson 2 is next"));
    EXPECT_EQ(practice->txtSent->toPlainText(), practice->sentText()) << "what was sent is shown after the run";
    EXPECT_EQ(practice->spnLesson->value(), 2);
    EXPECT_FALSE(practice->cmdStop->isEnabled());

    const QString stored = practice::PracticeProgress::defaultPath();
    EXPECT_EQ(stored, dataHome_.file("Tappograph/practice.json"));
    practice::PracticeProgress progress(stored);
    ASSERT_EQ(progress.load(), practice::PracticeProgress::Problem::None);
    ASSERT_EQ(progress.runs().size(), 1);
    EXPECT_EQ(progress.runs()[0].fraction, 1.0);
    EXPECT_EQ(progress.runs()[0].lesson, 1);
    EXPECT_EQ(progress.lesson(practice::Alphabet::Latin), 2) << "the next lesson is remembered";
    EXPECT_EQ(openPractice(), practice) << "one practice window";

    QDir(folder.path()).mkpath(QStringLiteral("Help"));
    folder.write(QStringLiteral("Help/") + help::viewerName(), {});
    folder.write(QStringLiteral("Help/TappographHelpen.7z"), {});
    QTest::keyClick(practice, Qt::Key_F1);
    ASSERT_EQ(scripted.shell->programs.size(), 1) << "F1 started the help";
    EXPECT_EQ(scripted.shell->programs[0].last(), QStringLiteral("practice.html"));
}

TEST_F(PracticeWindowTest, MissesKeepTheLessonAndEveryLessonOfBothCoursesCanBePlayed) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    practice->spnLength->setValue(10);
    practice->cmdPlay->click();
    QString answer = practice->sentText();
    answer.replace(u'M', u'N');
    typeInto(practice->txtAnswer, answer);
    practice->cmdStop->click();
    EXPECT_TRUE(practice->lblResult->text().contains("M → N")) << practice->lblResult->text().toStdString();
    EXPECT_TRUE(practice->lblResult->text().contains("practise lesson 1 again"));
    EXPECT_TRUE(practice->lblResult->text().contains("Most missed so far: M 100 %"));
    EXPECT_EQ(practice->spnLesson->value(), 1);

    // The last lesson of each course holds every character of its order: each has a code.
    for (int alphabet : {0, 1}) {
        SCOPED_TRACE(alphabet);
        practice->cboAlphabet->setCurrentIndex(alphabet);
        practice->spnLesson->setValue(practice->spnLesson->maximum());
        practice->spnLength->setValue(200);
        const auto devices = audio.made.size();
        practice->cmdPlay->click();
        EXPECT_EQ(practice->lblResult->text(), "");
        EXPECT_EQ(audio.made.size(), devices + 1) << "played";
        practice->cmdStop->click();
    }
    EXPECT_EQ(practice->spnLesson->maximum(), practice::standardOrder(practice::Alphabet::Russian).size() - 1);

    audio.next.deviceMissing = true;
    practice->cmdPlay->click();
    EXPECT_TRUE(practice->lblResult->text().startsWith("The practice cannot be heard")) << practice->lblResult->text().toStdString();
    EXPECT_FALSE(practice->cmdStop->isEnabled());
}

TEST_F(PracticeWindowTest, TheEndOfTheSoundScoresTheAnswerAMomentLater) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    practice->spnLength->setValue(5);
    practice->cmdPlay->click();
    typeInto(practice->txtAnswer, practice->sentText());
    auto* scoreTimer = practice->findChild<QTimer*>("tmrScore");
    ASSERT_NE(scoreTimer, nullptr);
    for (int i = 0; i < 100 && audio.made.last()->state() != sound::AudioOutput::State::Idle; ++i)
        audio.made.last()->play(8000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(scoreTimer->isActive()) << "the last characters may still be typed";
    EXPECT_EQ(practice->lblResult->text(), "");
    QMetaObject::invokeMethod(scoreTimer, "timeout");
    EXPECT_TRUE(practice->lblResult->text().startsWith("5 of 5 right (100 %)")) << practice->lblResult->text().toStdString();
}

TEST_F(PracticeWindowTest, AnEditedOrderMakesTheCourseAndIsStored) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->txtOrder->text(), practice::standardOrder(practice::Alphabet::Latin));
    auto edit = [&](const QString& order) {
        practice->txtOrder->setText(order);
        emit practice->txtOrder->editingFinished();
    };
    edit("e m t a");
    EXPECT_EQ(practice->txtOrder->text(), "EMTA");
    EXPECT_EQ(practice->spnLesson->maximum(), 3);
    EXPECT_EQ(practice->lblCharacters->text(), "E M");
    practice::PracticeProgress stored(practice::PracticeProgress::defaultPath());
    ASSERT_EQ(stored.load(), practice::PracticeProgress::Problem::None);
    EXPECT_EQ(stored.order(practice::Alphabet::Latin), "EMTA");

    edit("EMTE");
    EXPECT_EQ(practice->lblResult->text(), "The order holds E twice.");
    EXPECT_EQ(practice->txtOrder->text(), "EMTA") << "the stored order shown again";
    edit("E");
    EXPECT_EQ(practice->lblResult->text(), "A course needs two characters at least.");

    practice->cboAlphabet->setCurrentIndex(1);
    EXPECT_EQ(practice->txtOrder->text(), practice::standardOrder(practice::Alphabet::Russian)) << "each alphabet its own";
    practice->cboAlphabet->setCurrentIndex(0);
    edit("");
    EXPECT_EQ(practice->txtOrder->text(), practice::standardOrder(practice::Alphabet::Latin)) << "empty: the standard one";
    EXPECT_EQ(practice->spnLesson->maximum(), 39);
}

TEST_F(PracticeWindowTest, CopyOnPaperScoresTheErrorsTheUserCounted) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    practice->chkPaper->setChecked(true);
    EXPECT_FALSE(practice->txtAnswer->isEnabled()) << "nothing to type";
    EXPECT_FALSE(practice->cmdScorePaper->isEnabled());
    practice->spnLength->setValue(10);
    practice->cmdPlay->click();
    practice->cmdStop->click();
    EXPECT_EQ(practice->txtSent->toPlainText(), practice->sentText());
    EXPECT_EQ(practice->lblResult->text(), "Count your errors against what was sent, then press Score.");
    ASSERT_TRUE(practice->cmdScorePaper->isEnabled());
    EXPECT_EQ(practice->spnErrors->maximum(), 10);
    practice->spnErrors->setValue(1);
    practice->cmdScorePaper->click();
    EXPECT_TRUE(practice->lblResult->text().startsWith("9 of 10 right (90 %) on paper.\n90 % or more: lesson 2 is next."))
        << practice->lblResult->text().toStdString();
    EXPECT_FALSE(practice->cmdScorePaper->isEnabled());

    practice::PracticeProgress stored(practice::PracticeProgress::defaultPath());
    ASSERT_EQ(stored.load(), practice::PracticeProgress::Problem::None);
    ASSERT_EQ(stored.runs().size(), 1);
    EXPECT_EQ(stored.runs()[0].mode, "paper");
    EXPECT_DOUBLE_EQ(stored.runs()[0].fraction, 0.9);
    EXPECT_TRUE(stored.runs()[0].characters.isEmpty()) << "which characters were missed is not known";
}

// The score is told to screen readers line by line, and not once View > Announce New Text is off.
TEST_F(PracticeWindowTest, TheScoreIsAnnouncedLineByLineUnlessMuted) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    practice->spnLength->setValue(10);
    QSignalSpy told(&ui::Announcements::instance(), &ui::Announcements::told);
    practice->cmdPlay->click();
    typeInto(practice->txtAnswer, practice->sentText().left(5));
    practice->cmdStop->click();
    const QStringList shown = practice->lblResult->text().split(u'\n');
    ASSERT_GE(shown.size(), 2) << "the score and what comes next";
    ASSERT_EQ(told.count(), shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(told.at(i).at(1).toString(), shown[i]);
        EXPECT_EQ(told.at(i).at(0).value<QObject*>(), practice->lblResult);
    }

    QAction* announce = action("mnuAnnounce");
    ASSERT_TRUE(announce->isChecked());
    announce->trigger();
    told.clear();
    practice->cmdPlay->click();
    practice->cmdStop->click();
    EXPECT_FALSE(practice->lblResult->text().isEmpty());
    EXPECT_EQ(told.count(), 0) << "muted";
}
