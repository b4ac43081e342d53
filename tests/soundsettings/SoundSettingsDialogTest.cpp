// The sound options dialog, opened from the main window's Sound menu: it shows what is stored,
// OK stores what it shows, Cancel nothing, and the key's sidetone follows at once.
#include "support/DialogFixture.h"
#include "support/DiskFull.h"

#include "sound/SoundSettings.h"
#include "soundsettings/SoundSettingsDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

class SoundSettingsDialogTest : public DialogTest {
protected:
    // Opens the dialog from the menu, runs `act` on it while it is open.
    void openAndDo(std::function<void(SoundSettingsDialog&)> act) {
        modal.when<SoundSettingsDialog>(std::move(act));
        action("mnuSoundOptions")->trigger();
    }
    static sound::SoundSettings stored() { return sound::SoundSettings::read(SettingsStore()); }
    static void store(const sound::SoundSettings& settings) {
        SettingsStore store;
        ASSERT_TRUE(settings.write(store));
    }
};

using testing_support::readAll;

}  // namespace

namespace sound {
void PrintTo(const SoundSettings& s, std::ostream* out) {
    *out << "pitch " << s.pitch << ", " << s.wpm << " wpm, Farnsworth " << s.farnsworthWpm << ", extra word space "
         << s.extraWordSpace << ", volume " << s.volume
         << ", rise " << s.riseMs << " ms, sidetone " << s.sidetone << " " << s.sidetonePitch << " Hz "
         << s.sidetoneVolume << ", lead-in " << s.leadInMs << " ms";
}
}  // namespace sound

// In Russian, so that the texts are seen to come from the language file.
TEST_F(SoundSettingsDialogTest, ShowsTheStoredSettingsAndOkStoresWhatItShows) {
    const QString data = QDir(testing_support::sourceDir()).filePath("data");
    ASSERT_TRUE(QFile::copy(QDir(data).filePath("ru.ini"), folder.file("ru.ini")));
    SettingsStore().write("Settings", "UIlanguage", "ru");
    sound::SoundSettings before;
    before.pitch = 700;
    before.wpm = 25;
    before.farnsworthWpm = 15;
    before.extraWordSpace = 6;
    before.volume = 0.6;
    before.riseMs = 8;
    before.sidetone = false;
    before.sidetonePitch = 800;
    before.sidetoneVolume = 0.3;
    before.leadInMs = 200;
    store(before);
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    auto text = [&](const char* key) { return ui::textOrEmpty(win(), key, "frmSound"); };

    openAndDo([&](SoundSettingsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), text("Title"));
        EXPECT_EQ(dialog.windowTitle(), "Настройки звука");
        EXPECT_EQ(dialog.lblFarnsworth->text(), text("lblFarnsworth"));
        EXPECT_EQ(dialog.chkSidetone->text(), text("chkSidetone"));
        EXPECT_EQ(dialog.spnPitch->suffix(), ' ' + text("Hz"));
        EXPECT_EQ(dialog.shownSettings(), before);
        EXPECT_FALSE(dialog.spnSidetonePitch->isEnabled()) << "the sidetone is off";

        EXPECT_EQ(dialog.lblWordSpace->text(), text("lblWordSpace"));
        EXPECT_EQ(dialog.spnWordSpace->suffix(), ' ' + text("dots"));
        EXPECT_EQ(dialog.lblLeadIn->text(), text("lblLeadIn"));
        EXPECT_EQ(dialog.spnLeadIn->suffix(), ' ' + text("ms"));

        dialog.spnPitch->setValue(900);
        dialog.spnWPM->setValue(99);
        EXPECT_EQ(dialog.spnWPM->value(), 99);
        dialog.spnWPM->setValue(10);  // below the Farnsworth speed of 15
        EXPECT_EQ(dialog.spnFarnsworth->value(), 9) << "the Farnsworth speed stays below the speed";
        dialog.spnFarnsworth->setValue(2);
        EXPECT_EQ(dialog.spnFarnsworth->value(), 2) << "an overall speed down to 2 WPM";
        dialog.spnFarnsworth->setValue(dialog.spnFarnsworth->minimum());
        EXPECT_EQ(dialog.spnFarnsworth->text(), text("Off"));
        dialog.spnWordSpace->setValue(21);
        dialog.chkSidetone->setChecked(true);
        EXPECT_TRUE(dialog.spnSidetonePitch->isEnabled());
        dialog.spnSidetoneVolume->setValue(75);
        dialog.spnLeadIn->stepUp();
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    });
    sound::SoundSettings after = before;
    after.pitch = 900;
    after.wpm = 10;
    after.farnsworthWpm = 0;
    after.extraWordSpace = 21;
    after.sidetone = true;
    after.sidetoneVolume = 0.75;
    after.leadInMs = 250;
    EXPECT_EQ(stored(), after);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

// Without sound settings the speed is 20 WPM, whatever the key's; Cancel stores nothing.
TEST_F(SoundSettingsDialogTest, CancelStoresNothingAndTheSpeedIsTheSoundsOwn) {
    SettingsStore().write("options", "WPM", "12");
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const QByteArray settingsFile = readAll(win().settings().fileName());
    openAndDo([&](SoundSettingsDialog& dialog) {
        EXPECT_EQ(dialog.spnWPM->value(), 20);
        EXPECT_EQ(dialog.spnWordSpace->value(), 0);
        EXPECT_EQ(dialog.spnFarnsworth->text(), "Off");
        dialog.spnPitch->setValue(1000);
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(readAll(win().settings().fileName()), settingsFile);
}

// A store that cannot be written is reported, and the dialog stays open with what it shows.
TEST_F(SoundSettingsDialogTest, SettingsThatCannotBeStoredAreReportedAndTheDialogStaysOpen) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const QString settingsFile = win().settings().fileName();
    const QByteArray before = readAll(settingsFile);
    openAndDo([&](SoundSettingsDialog& dialog) {
        dialog.spnPitch->setValue(1000);
        {
            DiskFull full(16);
            QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        }
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.spnPitch->value(), 1000);
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    });
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_TRUE(messages().first().contains(settingsFile)) << messages().first().toStdString();
    EXPECT_EQ(scripted.messages->shown.first().icon, ui::MsgIcon::Critical);
    EXPECT_EQ(readAll(settingsFile), before);
}

// The switched-on key's sidetone takes the options at once: switched off, its output goes;
// switched on again, it comes back.
TEST_F(SoundSettingsDialogTest, TheKeysSidetoneFollowsTheOptionsAtOnce) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    ASSERT_NE(audio.last(), nullptr);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        openAndDo([&](SoundSettingsDialog& dialog) {
            dialog.chkSidetone->setChecked(on);
            QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        });
        EXPECT_EQ(audio.last() != nullptr, on);
    }
    EXPECT_EQ(audio.made.size(), 2);
}
