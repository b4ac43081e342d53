#include "about/HelpLauncher.h"
#include "practice/PracticeWindow.h"
#include "practice/ProgressDialog.h"
#include "practice/TimingDialog.h"
#include "practice/TimingPicture.h"
#include "platform/ui/Announcement.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cmath>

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

TEST_F(PracticeWindowTest, ARunOfCommonWordsTypedBackRightScoresAllAndLeavesTheCourseWhereItWas) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    practice->cboSource->setCurrentIndex(int(PracticeWindow::Source::Words));
    EXPECT_FALSE(practice->spnLesson->isEnabled());
    EXPECT_FALSE(practice->spnGroup->isEnabled());
    EXPECT_EQ(win().settings().read("Practice", "Text", ""), "words") << "the choice is kept";
    practice->cmdPlay->click();
    EXPECT_TRUE(practice->lblResult->text().contains("English.txt")) << "no list of words: "
                                                                    << practice->lblResult->text().toStdString();
    EXPECT_FALSE(practice->cmdStop->isEnabled()) << "nothing plays";

    QDir(folder.path()).mkpath("words");
    ASSERT_TRUE(QFile::copy(QDir(testing_support::sourceDir()).filePath("data/words/English.txt"),
                            folder.file("words/English.txt")));
    practice->spnLength->setValue(30);
    practice->cmdPlay->click();
    ASSERT_TRUE(practice->cmdStop->isEnabled()) << practice->lblResult->text().toStdString();
    EXPECT_FALSE(practice->spnLesson->isEnabled()) << "not while it plays either";
    const QString sent = practice->sentText();
    EXPECT_GE(QString(sent).remove(u' ').size(), 30);
    EXPECT_NE(QString(sent).remove(u' ').remove(u'K').remove(u'M'), "") << "words, not lesson 1";
    typeInto(practice->txtAnswer, sent.toLower());
    practice->cmdStop->click();
    const int characters = int(QString(sent).remove(u' ').size());
    EXPECT_TRUE(practice->lblResult->text().startsWith(QStringLiteral("%1 of %1 right (100 %)").arg(characters)))
        << practice->lblResult->text().toStdString();
    EXPECT_FALSE(practice->lblResult->text().contains("lesson")) << "only a Koch lesson moves the course on";
    EXPECT_EQ(practice->spnLesson->value(), 1);
    EXPECT_FALSE(practice->spnLesson->isEnabled());
    ASSERT_EQ(practice->progress().runs().size(), 1);
    EXPECT_EQ(practice->progress().runs()[0].source, "words");
    EXPECT_EQ(practice->progress().runs()[0].fraction, 1.0);

    practice->cboSource->setCurrentIndex(int(PracticeWindow::Source::Koch));
    EXPECT_TRUE(practice->spnLesson->isEnabled());
    EXPECT_TRUE(practice->spnGroup->isEnabled());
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

namespace {

// A hand with its own habits: marks and gaps as so many dots of 60 ms (20 WPM).
struct Fist {
    double dot, dash, elementGap, letterGap, wordGap;
};

// Keys `text` (K and M only) on the practice window's key with Space, each mark and gap as
// long as `fist` says on the scripted clock.
void keyText(QWidget* key, keyer::test::ScriptedKeyClock& clock, const QString& text, const Fist& fist) {
    auto mark = [&](double dots) {
        QTest::keyPress(key, Qt::Key_Space);
        clock.runForMs(dots * 60);
        QTest::keyRelease(key, Qt::Key_Space);
    };
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype w = 0; w < words.size(); ++w) {
        if (w > 0) clock.runForMs(fist.wordGap * 60);
        for (qsizetype l = 0; l < words[w].size(); ++l) {
            if (l > 0) clock.runForMs(fist.letterGap * 60);
            const QString code = words[w][l] == u'K' ? QStringLiteral("-.-") : QStringLiteral("--");
            for (qsizetype e = 0; e < code.size(); ++e) {
                if (e > 0) clock.runForMs(fist.elementGap * 60);
                mark(code[e] == u'.' ? fist.dot : fist.dash);
            }
        }
    }
}

void expectWithinTwoPercent(double measured, double known, const char* what) {
    EXPECT_NEAR(measured, known, 0.02 * std::abs(known)) << what;
}

}  // namespace

// A Send run: the text shown, keyed with Space on a scripted clock, its letters scored and the
// run's timing shown, with figures within 2 % of the marks and gaps keyed, and saved as
// numbers and as a picture.
TEST_F(PracticeWindowTest, ASendRunKeyedOnTheKeyScoresItsLettersAndShowsItsTiming) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    auto clock = std::make_shared<keyer::test::ScriptedKeyClock>();
    practice->setKeyClock(clock);
    EXPECT_FALSE(practice->cmdKey->isVisible()) << "no key for copying";
    practice->cboMode->setCurrentIndex(1);
    EXPECT_EQ(practice->mode(), PracticeWindow::Mode::Send);
    EXPECT_TRUE(practice->cmdKey->isVisible());
    EXPECT_FALSE(practice->cmdKey->isEnabled()) << "until the run begins";
    EXPECT_EQ(practice->cmdPlay->text(), "&Begin");
    practice->spnLength->setValue(10);
    practice->cmdPlay->click();
    ASSERT_EQ(audio.made.size(), 1) << "nothing is played but the key's tone";
    sound::test::FakeAudioOutput* sidetone = audio.made[0];
    EXPECT_NE(sidetone->state(), sound::AudioOutput::State::Stopped);
    EXPECT_EQ(practice->txtSent->toPlainText(), practice->sentText()) << "the text to key is shown";
    EXPECT_EQ(practice->focusWidget(), practice->cmdKey) << "ready to key";

    const Fist fist{1.2, 3.3, 0.9, 3.2, 7.5};
    keyText(practice->cmdKey, *clock, practice->sentText(), fist);
    EXPECT_EQ(practice->txtAnswer->toPlainText(), practice->sentText()) << "the letters as they are keyed";
    practice->cmdStop->click();
    EXPECT_EQ(practice->txtAnswer->toPlainText(), practice->sentText());
    EXPECT_TRUE(practice->lblResult->text().startsWith("10 of 10 right (100 %)")) << practice->lblResult->text().toStdString();
    EXPECT_EQ(practice->spnLesson->value(), 1) << "sending does not move the course on";
    EXPECT_FALSE(practice->cmdKey->isEnabled());
    practice::PracticeProgress stored(practice::PracticeProgress::defaultPath());
    ASSERT_EQ(stored.load(), practice::PracticeProgress::Problem::None);
    ASSERT_EQ(stored.runs().size(), 1);
    EXPECT_EQ(stored.runs()[0].mode, "send");

    TimingDialog* timing = practice->timingWindow();
    ASSERT_NE(timing, nullptr);
    EXPECT_TRUE(timing->isVisible()) << "the timing is shown after the run";
    const practice::TimingFigures& figures = timing->figures();
    const double unit = (fist.dot + fist.elementGap) / 2;
    expectWithinTwoPercent(figures.wpm, 20 / unit, "speed");
    expectWithinTwoPercent(figures.weight, fist.dash / fist.dot, "weight");
    expectWithinTwoPercent(figures.elementGaps.mean, fist.elementGap / unit, "element gap");
    expectWithinTwoPercent(figures.letterGaps.mean, fist.letterGap / unit, "letter gap");
    expectWithinTwoPercent(figures.wordGaps.mean, fist.wordGap / unit, "word gap");
    EXPECT_NEAR(figures.dots.variation, 0, 0.01) << "an even hand";
    ASSERT_EQ(timing->picture->characters().size(), 10);
    EXPECT_EQ(timing->picture->characters()[0].letter, QString(practice->sentText()[0]));
    EXPECT_TRUE(timing->lblSummary->text().startsWith("Speed ")) << timing->lblSummary->text().toStdString();
    EXPECT_TRUE(timing->lblSummary->text().contains("No character read ambiguously."));

    scripted.fileDialogs->setNextFileName(folder.file("run.csv"));
    timing->cmdExportCsv->click();
    QFile csv(folder.file("run.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(rows[0], "character,letter,notation,kind,keyed ms,ideal ms,keyed dots");
    EXPECT_TRUE(rows[1].startsWith("1,")) << rows[1].toStdString();
    scripted.fileDialogs->setNextFileName(folder.file("run.png"));
    timing->cmdExportPng->click();
    const QImage png(folder.file("run.png"));
    EXPECT_EQ(png.size(), timing->picture->sizeHint()) << "the whole picture, not what the window shows of it";
    scripted.fileDialogs->setNextFileName(folder.file("missing/run.csv"));
    timing->cmdExportCsv->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("The file cannot be saved: ")) << messages()[0].toStdString();

    timing->close();
    practice->cmdTiming->click();
    EXPECT_TRUE(timing->isVisible()) << "shown again";

    // K twice with its dash held only two dots, then a clean M: each character named once.
    QList<keyer::KeyTransition> unsure;
    qint64 at = 0;
    for (auto [mark, gap] : {std::pair{120, 60}, {60, 60}, {180, 180}, {120, 60}, {60, 60}, {180, 180}, {180, 60}, {180, 0}}) {
        unsure.append({keyer::KeyTime(at * 1000), true});
        at += mark;
        unsure.append({keyer::KeyTime(at * 1000), false});
        at += gap;
    }
    timing->setRun(unsure, 60'000, [](const QString& code) { return code == "-.-" ? QStringLiteral("K") : QStringLiteral("M"); });
    EXPECT_TRUE(timing->summary().endsWith("Read ambiguously: K (2)")) << timing->summary().toStdString();
}

// The Ctrl keys are paddles: the left one dots, the right one dashes, timed by the keyer.
TEST_F(PracticeWindowTest, TheCtrlKeysOfTheKeyArePaddles) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    auto clock = std::make_shared<keyer::test::ScriptedKeyClock>();
    practice->setKeyClock(clock);
    practice->cboMode->setCurrentIndex(1);
    practice->cmdPlay->click();
    auto paddle = [&](quint32 keysym, double holdMs, double thenMs) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier, 0,
                            keysym, 0);
            QCoreApplication::sendEvent(practice->cmdKey, &event);
            clock->runForMs(type == QEvent::KeyPress ? holdMs : thenMs);
        }
    };
    constexpr quint32 LeftControl = 0xffe3, RightControl = 0xffe4;
    // Each next paddle pressed while the element before sounds (a dash and its gap: 240 ms at 20 WPM).
    paddle(RightControl, 100, 100);
    paddle(LeftControl, 30, 100);
    paddle(RightControl, 100, 800);
    EXPECT_EQ(practice->txtAnswer->toPlainText(), "K");
}

// The main window's key hands its marks and gaps to View > Manual Key > Timing.
TEST_F(PracticeWindowTest, TheMainWindowsKeyShowsTheTimingOfItsLastWords) {
    QAction* timingCommand = action("mnuKeyTiming");
    ASSERT_NE(timingCommand, nullptr);
    timingCommand->trigger();
    auto* timing = win().findChild<TimingDialog*>();
    ASSERT_NE(timing, nullptr);
    EXPECT_EQ(timing->lblSummary->text(), "Nothing has been keyed yet.");
    EXPECT_FALSE(timing->cmdExportPng->isEnabled());

    auto* enable = win().findChild<QCheckBox*>("chkEnableKey");
    ASSERT_NE(enable, nullptr);
    enable->click();
    auto* key = win().findChild<QWidget*>("Key");
    ASSERT_NE(key, nullptr);
    key->setFocus();
    keyText(key, *keyClock, QStringLiteral("KM K"), Fist{1, 3, 1, 3, 7});
    keyClock->runForMs(600);
    timingCommand->trigger();
    EXPECT_EQ(win().findChild<TimingDialog*>(), timing) << "one timing window";
    ASSERT_EQ(timing->picture->characters().size(), 3);
    EXPECT_EQ(timing->picture->characters()[1].notation, "--");
    expectWithinTwoPercent(timing->figures().wpm, 20, "speed");
    keyText(key, *keyClock, QStringLiteral("M"), Fist{1, 3, 1, 3, 7});
    EXPECT_EQ(timing->picture->characters().size(), 4) << "the open window follows the key";
}

// Head copy: nothing is typed, each group is shown once it has been heard, and the user's own
// count of errors scores the run.
TEST_F(PracticeWindowTest, HeadCopyShowsEachGroupOnceItHasPlayedAndScoresTheCountedErrors) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    practice->chkPaper->setChecked(true);
    practice->chkHead->setChecked(true);
    EXPECT_FALSE(practice->chkPaper->isChecked()) << "one way of copying at a time";
    EXPECT_FALSE(practice->txtAnswer->isEnabled());
    practice->spnLength->setValue(10);
    practice->cmdPlay->click();
    const QStringList groups = practice->sentText().split(u' ');
    ASSERT_EQ(groups.size(), 2);
    auto* heard = practice->findChild<QTimer*>("tmrHeard");
    ASSERT_NE(heard, nullptr);
    EXPECT_TRUE(heard->isActive());
    sound::test::FakeAudioOutput* device = audio.made.last();
    auto hearUntil = [&](double ms) {
        while (practice->heardMs() < ms) device->play(8);
        QMetaObject::invokeMethod(heard, "timeout");
    };
    const QList<double> ends = practice->sentEndsMs();
    ASSERT_EQ(ends.size(), 10);
    hearUntil(ends[4] - 20);
    EXPECT_EQ(practice->txtSent->toPlainText(), "") << "the first group is still sounding";
    hearUntil(ends[4] + 1);
    EXPECT_EQ(practice->txtSent->toPlainText(), groups[0]);
    for (int i = 0; i < 100 && device->state() != sound::AudioOutput::State::Idle; ++i) device->play(8000);
    QCoreApplication::processEvents();
    EXPECT_EQ(practice->txtSent->toPlainText(), practice->sentText()) << "all of it once the sound has ended";
    EXPECT_FALSE(heard->isActive());

    practice->cmdStop->click();
    ASSERT_TRUE(practice->cmdScorePaper->isEnabled());
    practice->spnErrors->setValue(2);
    practice->cmdScorePaper->click();
    EXPECT_TRUE(practice->lblResult->text().startsWith("8 of 10 right (80 %) in the head.")) << practice->lblResult->text().toStdString();
    practice::PracticeProgress stored(practice::PracticeProgress::defaultPath());
    ASSERT_EQ(stored.load(), practice::PracticeProgress::Problem::None);
    EXPECT_EQ(stored.runs()[0].mode, "head");
}

// Each character typed is timed from the end of the character it copies, on the sound's time
// while it plays and on the window's clock after it.
TEST_F(PracticeWindowTest, TheTimeFromEachCharactersEndToItsKeyIsTold) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    auto clock = std::make_shared<keyer::test::ScriptedKeyClock>();
    practice->setKeyClock(clock);
    practice->spnLength->setValue(5);
    practice->cmdPlay->click();
    sound::test::FakeAudioOutput* device = audio.made.last();
    const QList<double> ends = practice->sentEndsMs();
    const QString sent = practice->sentText();
    ASSERT_EQ(ends.size(), 5);
    // 250 ms after each character ends, the last one 500 ms after it, once the sound has ended,
    // on the clock.
    for (int i = 0; i < 4; ++i) {
        while (practice->heardMs() < ends[i] + 250) device->play(8);
        typeInto(practice->txtAnswer, QString(sent[i]));
    }
    for (int i = 0; i < 100 && device->state() != sound::AudioOutput::State::Idle; ++i) device->play(8000);
    QCoreApplication::processEvents();
    const double ended = practice->heardMs();
    ASSERT_LT(ended, ends[4] + 500);
    clock->runForMs(ends[4] + 500 - ended);
    EXPECT_NEAR(practice->heardMs(), ends[4] + 500, 0.01);
    typeInto(practice->txtAnswer, QString(sent[4]));
    practice->cmdStop->click();
    const QStringList lines = practice->lblResult->text().split(u'\n');
    ASSERT_GE(lines.size(), 2);
    const QRegularExpression told(QStringLiteral("^Typed (\\d+) ms after each character on average; slowest: (\\w) (\\d+) ms"));
    const QRegularExpressionMatch match = told.match(lines[1]);
    ASSERT_TRUE(match.hasMatch()) << lines[1].toStdString();
    EXPECT_NEAR(match.captured(1).toInt(), (4 * 250 + 500) / 5, 2);
}

// The charts of the progress: the score of each lesson's runs over time beside the 90 % that
// opens the next one, and the characters' error rates, the worst first; for copying or sending.
TEST_F(PracticeWindowTest, TheProgressChartsShowTheScorePerLessonAndTheWorstCharactersFirst) {
    {
        practice::PracticeProgress stored(practice::PracticeProgress::defaultPath());
        const QDateTime start(QDate(2027, 1, 2), QTime(10, 0), Qt::UTC);
        auto run = [&](int minutes, const char* mode, int lesson, const char* sent, const char* typed) {
            const practice::CopyScore score = practice::scoreCopy(sent, typed);
            ASSERT_EQ(stored.addRun({start.addSecs(60 * minutes), mode, practice::Alphabet::Latin, lesson, score.fraction(),
                                     practice::talliesOf(score)}),
                      practice::PracticeProgress::Problem::None);
        };
        run(0, "copy", 1, "KMKMK", "KKKMK");   // 80 %, an M taken for K
        run(10, "copy", 1, "KMKMK", "KMKMK");  // 100 %
        run(20, "copy", 2, "KMRRR", "KMRSR");  // 80 %, R one of three
        run(30, "send", 2, "RRRRR", "SSSSS");  // sending only
        stored.setLesson(practice::Alphabet::Latin, 2);
        ASSERT_EQ(stored.save(), practice::PracticeProgress::Problem::None);
    }
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    practice->cmdProgress->click();
    ProgressDialog* charts = practice->progressWindow();
    ASSERT_NE(charts, nullptr);
    EXPECT_TRUE(charts->isVisible());

    auto lines = [&] {
        QMap<QString, QList<QPointF>> named;
        for (QAbstractSeries* series : charts->chtScores->chart()->series())
            if (auto* line = qobject_cast<QLineSeries*>(series)) named[line->name()] = line->points();
        return named;
    };
    const auto copying = lines();
    ASSERT_EQ(copying.keys(), (QStringList{"Lesson 1", "Lesson 2", "Next lesson at 90 %"}));
    ASSERT_EQ(copying["Lesson 1"].size(), 2);
    EXPECT_DOUBLE_EQ(copying["Lesson 1"][0].y(), 80);
    EXPECT_DOUBLE_EQ(copying["Lesson 1"][1].y(), 100);
    EXPECT_LT(copying["Lesson 1"][0].x(), copying["Lesson 1"][1].x()) << "over time";
    EXPECT_DOUBLE_EQ(copying["Next lesson at 90 %"][0].y(), 90);
    EXPECT_EQ(charts->chtScores->accessibleDescription(), "lesson 1: 2 runs, last 100 %; lesson 2: 1 runs, last 80 %");

    auto bars = [&] {
        const auto series = charts->chtErrors->chart()->series();
        EXPECT_EQ(series.size(), 1);
        auto* barSeries = qobject_cast<QBarSeries*>(series.value(0));
        auto* axis = qobject_cast<QBarCategoryAxis*>(charts->chtErrors->chart()->axes(Qt::Horizontal).value(0));
        EXPECT_TRUE(barSeries && axis);
        QList<std::pair<QString, double>> shown;
        if (!barSeries || !axis) return shown;
        const QBarSet* set = barSeries->barSets().value(0);
        for (int i = 0; i < axis->count(); ++i) shown.append({axis->at(i), set->at(i)});
        return shown;
    };
    const auto worst = bars();
    ASSERT_EQ(worst.size(), 3);
    const std::pair<const char*, double> expected[] = {{"R", 100.0 / 3}, {"M", 100.0 / 5}, {"K", 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(worst[i].first, expected[i].first) << i;
        EXPECT_NEAR(worst[i].second, expected[i].second, 1e-6) << i;
    }

    charts->cboKind->setCurrentIndex(1);
    EXPECT_EQ(lines().keys(), (QStringList{"Lesson 2", "Next lesson at 90 %"})) << "the runs of sending";
    EXPECT_EQ(bars().value(0).first, "R");
    EXPECT_NEAR(bars().value(0).second, 100, 1e-6);

    // A run scored while the charts are open is taken in at once.
    charts->cboKind->setCurrentIndex(0);
    practice->spnLength->setValue(5);
    practice->cmdPlay->click();
    typeInto(practice->txtAnswer, practice->sentText());
    practice->cmdStop->click();
    EXPECT_EQ(lines()["Lesson 2"].size(), 2);
}

// What the practice windows write by themselves is told to screen readers: the text to key, the
// end of the sound, a problem, the score and the figures of a keyed run; nothing once muted.
TEST_F(PracticeWindowTest, TheWindowsTellScreenReadersWhatTheyWriteBySelf) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    auto clock = std::make_shared<keyer::test::ScriptedKeyClock>();
    practice->setKeyClock(clock);
    QSignalSpy told(&ui::Announcements::instance(), &ui::Announcements::told);
    auto toldTexts = [&] {
        QStringList texts;
        for (const QList<QVariant>& each : told) texts << each.at(1).toString();
        told.clear();
        return texts;
    };

    practice->cboMode->setCurrentIndex(1);
    practice->spnLength->setValue(5);
    practice->cmdPlay->click();
    EXPECT_EQ(toldTexts(), QStringList{"Key this: " + practice->sentText()});
    keyText(practice->cmdKey, *clock, practice->sentText(), Fist{1, 3, 1, 3, 7});
    practice->cmdStop->click();
    const QStringList afterSending = toldTexts();
    EXPECT_TRUE(afterSending.contains(practice->lblResult->text().split(u'\n').first()));
    const QString summary = practice->timingWindow()->summary();
    for (const QString& line : summary.split(u'\n')) EXPECT_TRUE(afterSending.contains(line)) << line.toStdString();

    practice->cboMode->setCurrentIndex(0);
    practice->cmdPlay->click();
    for (int i = 0; i < 100 && audio.made.last()->state() != sound::AudioOutput::State::Idle; ++i) audio.made.last()->play(8000);
    QCoreApplication::processEvents();
    EXPECT_EQ(toldTexts(), QStringList{"The sound has ended."});
    practice->cmdStop->click();
    toldTexts();

    practice->txtOrder->setText("KMK");
    emit practice->txtOrder->editingFinished();
    EXPECT_EQ(toldTexts(), QStringList{"The order holds K twice."});

    action("mnuAnnounce")->trigger();
    practice->txtOrder->setText("KMK");
    emit practice->txtOrder->editingFinished();
    practice->cboMode->setCurrentIndex(1);
    practice->cmdPlay->click();
    practice->cmdStop->click();
    EXPECT_EQ(told.count(), 0) << "muted";
}

// Tab (or Shift+Tab) until `target` has the focus; false when it is never reached.
bool tabTo(QWidget* window, QWidget* target, bool back = false) {
    for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, back ? Qt::Key_Backtab : Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// A Send run with the keyboard alone: the mode, Begin, the key, Stop, the timing window and back.
TEST_F(PracticeWindowTest, ASendRunCanBeKeyedWithTheKeyboardAlone) {
    PracticeWindow* practice = openPractice();
    ASSERT_NE(practice, nullptr);
    auto clock = std::make_shared<keyer::test::ScriptedKeyClock>();
    practice->setKeyClock(clock);
    QApplication::setActiveWindow(practice);
    QTest::keyClick(practice, Qt::Key_M, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), practice->cboMode) << "the mode's caption leads to it";
    QTest::keyClick(practice->cboMode, Qt::Key_Down);
    ASSERT_EQ(practice->mode(), PracticeWindow::Mode::Send);
    practice->spnLength->setValue(5);
    ASSERT_TRUE(tabTo(practice, practice->cmdPlay));
    QTest::keyClick(practice->cmdPlay, Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), practice->cmdKey) << "ready to key";
    keyText(practice->cmdKey, *clock, practice->sentText(), Fist{1, 3, 1, 3, 7});
    ASSERT_TRUE(tabTo(practice, practice->cmdStop, true));
    QTest::keyClick(practice->cmdStop, Qt::Key_Space);
    EXPECT_TRUE(practice->lblResult->text().startsWith("5 of 5 right (100 %)")) << practice->lblResult->text().toStdString();
    TimingDialog* timing = practice->timingWindow();
    ASSERT_NE(timing, nullptr);
    ASSERT_TRUE(timing->isVisible());
    QApplication::setActiveWindow(timing);
    timing->activateWindow();
    ASSERT_TRUE(tabTo(timing, timing->cmdExportCsv));
    scripted.fileDialogs->setNextFileName(std::nullopt);
    QTest::keyClick(timing->cmdExportCsv, Qt::Key_Space);
    QTest::keyClick(timing, Qt::Key_Escape);
    EXPECT_FALSE(timing->isVisible()) << "Escape closes it";
    QApplication::setActiveWindow(practice);
    ASSERT_TRUE(tabTo(practice, practice->cmdTiming));
    QTest::keyClick(practice->cmdTiming, Qt::Key_Space);
    EXPECT_TRUE(timing->isVisible()) << "Timing shows it again";
}
