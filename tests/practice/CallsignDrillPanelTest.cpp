// The callsign drill in the practice window: calls played and typed back, the speed following the
// answers, the score stored in the list beside the practice progress.
#include "practice/CallsignDrillPanel.h"
#include "practice/PracticeWindow.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class CallsignDrillPanelTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const QDir data(QDir(testing_support::sourceDir()).filePath("data"));
        QFile::remove(folder.file("International.dic"));
        ASSERT_TRUE(QFile::copy(data.filePath("International.dic"), folder.file("International.dic")));
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        audio.next.sampleRate = 8000;
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        action("mnuViewPractice")->trigger();
        practice = win().findChild<PracticeWindow*>();
        ASSERT_NE(practice, nullptr);
        panel = practice->findChild<CallsignDrillPanel*>();
        result = practice->lblResult;
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        qputenv("XDG_DATA_HOME", savedDataHome_);
    }

    // Types the answer into the call box and presses Enter, as the user does.
    void answer(const QString& typed) {
        panel->txtCall->setFocus();
        QTest::keyClicks(panel->txtCall, typed);
        QTest::keyClick(panel->txtCall, Qt::Key_Return);
    }

    // How the drill goes, told in the window's result line.
    QString status() const { return result->text(); }

    PracticeWindow* practice = nullptr;
    CallsignDrillPanel* panel = nullptr;
    QLabel* result = nullptr;
    testing_support::TempDir dataHome_;
    QByteArray savedDataHome_;
};

}  // namespace

TEST_F(CallsignDrillPanelTest, ADrillPlaysEachCallFasterAfterARightAnswerSlowerAfterAMissAndStoresItsScore) {
    EXPECT_EQ(panel->cmdDrill->text(), "Callsign dr&ill");
    EXPECT_FALSE(panel->txtCall->isEnabled());
    EXPECT_FALSE(panel->cboScores->isEnabled()) << "no scores yet";
    practice->spnWPM->setValue(24);  // the drill starts at the character speed
    panel->cmdDrill->click();
    ASSERT_TRUE(panel->running());
    EXPECT_EQ(panel->cmdDrill->text(), "Stop dr&ill");
    EXPECT_TRUE(panel->txtCall->isEnabled());
    ASSERT_FALSE(audio.made.isEmpty());
    EXPECT_GT(audio.made.last()->play(2000), 0) << "the call sounds";
    EXPECT_TRUE(status().contains("Call 1 of 25 at 24 WPM")) << status().toStdString();

    const QString first = panel->drill()->call();
    answer(first.toLower());
    EXPECT_EQ(panel->drill()->speed(), 26);
    EXPECT_TRUE(status().startsWith(first + " right, " + QString::number(first.size() * 24) + " points."))
        << status().toStdString();
    const QString second = panel->drill()->call();
    answer("Q");
    EXPECT_EQ(panel->drill()->speed(), 24);
    EXPECT_TRUE(status().startsWith("Missed: it was " + second + ".")) << status().toStdString();

    int expected = int(first.size()) * 24;
    while (panel->running()) {
        const QString call = panel->drill()->call();
        expected += int(call.size()) * panel->drill()->speed();
        answer(call);
    }
    EXPECT_TRUE(status().contains("Drill over: 24 of 25 right")) << status().toStdString();
    EXPECT_TRUE(status().contains(QString::number(expected) + " points. Place 1 in the list."));
    EXPECT_FALSE(panel->txtCall->isEnabled());
    EXPECT_EQ(panel->cmdDrill->text(), "Callsign dr&ill");

    practice::DrillScores stored(dataHome_.file("Tappograph/callsign-drill.json"));
    ASSERT_EQ(stored.load(), practice::DrillScores::Problem::None);
    ASSERT_EQ(stored.scores().size(), 1);
    EXPECT_EQ(stored.scores()[0].score, expected);
    EXPECT_EQ(stored.scores()[0].right, 24);
    EXPECT_EQ(stored.scores()[0].startWpm, 24);
    EXPECT_EQ(stored.scores()[0].topWpm, 24 + 2 * 22) << "the last of 23 right calls after the miss";
    EXPECT_EQ(panel->cboScores->count(), 1);
    EXPECT_TRUE(panel->cboScores->itemText(0).startsWith(QString::number(expected) + " points, 24 of 25 right, up to 68 WPM"));
}

TEST_F(CallsignDrillPanelTest, AStoppedDrillIsNotScored) {
    panel->cmdDrill->click();
    answer(panel->drill()->call());
    panel->cmdDrill->click();
    EXPECT_FALSE(panel->running());
    EXPECT_EQ(status(), "The drill was stopped; it is not scored.");
    EXPECT_FALSE(QFile::exists(dataHome_.file("Tappograph/callsign-drill.json")));
    EXPECT_EQ(panel->cboScores->count(), 0);
}
