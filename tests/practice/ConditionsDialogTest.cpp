// The practice window's conditions on the air: set in their dialog, kept in the settings, heard
// in the window's player.
#include "practice/ConditionsDialog.h"
#include "practice/PracticeConditions.h"
#include "practice/PracticeWindow.h"
#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>
#include <vector>

namespace {

class ConditionsDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const QDir data(QDir(testing_support::sourceDir()).filePath("data"));
        for (const char* name : {"International.dic", "Russian.dic"}) {
            QFile::remove(folder.file(name));
            ASSERT_TRUE(QFile::copy(data.filePath(name), folder.file(name)));
        }
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        audio.next.sampleRate = 8000;
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        action("mnuViewPractice")->trigger();
        practice = win().findChild<PracticeWindow*>();
        ASSERT_NE(practice, nullptr);
        button = practice->findChild<ConditionsButton*>(QStringLiteral("cmdConditions"));
        ASSERT_NE(button, nullptr);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        qputenv("XDG_DATA_HOME", savedDataHome_);
    }

    ConditionsDialog* openDialog() {
        button->click();
        ConditionsDialog* dialog = button->dialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    // The samples of the first `frames` of a run played in the window.
    std::vector<qint16> playRun(int frames) {
        practice->spnLength->setValue(20);
        practice->cmdPlay->click();
        EXPECT_FALSE(audio.made.isEmpty());
        sound::test::FakeAudioOutput* device = audio.made.last();
        device->play(frames);
        std::vector<qint16> samples(std::size_t(device->played.size()) / sizeof(qint16));
        std::memcpy(samples.data(), device->played.constData(), samples.size() * sizeof(qint16));
        practice->cmdStop->click();
        return samples;
    }

    static int silentSamples(const std::vector<qint16>& samples) {
        int silent = 0;
        for (qint16 s : samples) silent += s == 0;
        return silent;
    }

    PracticeWindow* practice = nullptr;
    ConditionsButton* button = nullptr;
    testing_support::TempDir dataHome_;
    QByteArray savedDataHome_;
};

}  // namespace

TEST_F(ConditionsDialogTest, ConditionsSetInTheDialogAreStoredAndHeardInTheNextRun) {
    EXPECT_EQ(button->text(), "Co&nditions...");
    const std::vector<qint16> clean = playRun(16000);
    ASSERT_EQ(clean.size(), 16000u);
    EXPECT_GT(silentSamples(clean), 4000) << "a clean lesson is silent between its marks";

    ConditionsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Conditions on the Air");
    EXPECT_FALSE(dialog->grpNoise->isChecked());
    dialog->grpNoise->setChecked(true);
    dialog->spnSNR->setValue(3);
    dialog->grpFist->setChecked(true);
    dialog->spnFistSpread->setValue(20);
    dialog->spnSeed->setValue(12);
    dialog->cmdOK->click();

    const practice::PracticeConditions stored = practice::PracticeConditions::read(win().settings());
    EXPECT_TRUE(stored.noise);
    EXPECT_EQ(stored.snrDb, 3);
    EXPECT_TRUE(stored.fist);
    EXPECT_EQ(stored.fistPercent, 20);
    EXPECT_FALSE(stored.fading || stored.qrm);
    EXPECT_EQ(stored.seed, 12u);
    EXPECT_EQ(button->text(), "Co&nditions... (on)");

    const std::vector<qint16> noisy = playRun(16000);
    EXPECT_LT(silentSamples(noisy), 200) << "the noise fills the gaps";
}

TEST_F(ConditionsDialogTest, CancelLeavesTheStoredConditionsAsTheyWere) {
    ConditionsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->grpFading->setChecked(true);
    dialog->cmdCancel->click();
    EXPECT_FALSE(practice::PracticeConditions::read(win().settings()).any());
    EXPECT_EQ(button->text(), "Co&nditions...");

    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->grpFading->isChecked()) << "the dialog shows what is stored";
}
