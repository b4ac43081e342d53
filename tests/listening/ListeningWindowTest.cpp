// Sound > Listen in the main window: a scripted input fed in blocks, read into the Morse pane of a
// new document while the text pane follows; the question about unsaved work, inputs that cannot
// start or that go away; the input chosen in Sound Options.
#include "mainwin/KeyingWindowTest.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Announcement.h"
#include "sound/listen/AudioInput.h"
#include "sound/recording/KeyedTone.h"
#include "listening/DecoderLocksDialog.h"
#include "soundsettings/SoundSettingsDialog.h"
#include "sound/passband/view/SignalStrip.h"
#include "support/ModalScript.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QTreeWidget>
#include <QComboBox>
#include <QLabel>
#include <QTextCursor>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ListeningWindowTest : public KeyingWindowTest {
protected:
    std::vector<float> soundOf(const QString& text) {
        sound::ToneSettings settings;
        settings.sampleRate = 8000;
        settings.pitch = 700;
        settings.wpm = 20;
        return recording_test::generatedSound(keying_test::ShippedMorse("International.dic").toMorse(text), settings);
    }
    // Hands the samples over in blocks of 20 ms to 50 ms, as a device does.
    void play(std::span<const float> samples) {
        for (std::size_t at = 0, n = 160; at < samples.size(); at += n, n = n == 160 ? 400 : 160) {
            ASSERT_NE(inputs.last(), nullptr);
            inputs.last()->play(samples.subspan(at, std::min(n, samples.size() - at)));
        }
    }
    QAction* listen() { return action("mnuSoundListen"); }
    void backFromTheDialog() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QToolButton* listenButton() { return widget<QToolButton>("cmdListen"); }
};

const QString kText = "CQ CQ DE DL1ABC DL1ABC PSE K THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";

// Two stations at their own speeds and pitches, the second starting while the first sends,
// with a little noise.
std::vector<float> twoStations() {
    const keying_test::ShippedMorse morse("International.dic");
    std::vector<float> mixed;
    struct Station {
        const char* text;
        int wpm, pitch;
        double start;
    };
    for (const Station& s : {Station{"CQ CQ DE DL1ABC DL1ABC K", 18, 650, 0.5}, Station{"TEST OK2XYZ OK2XYZ TEST", 28, 1100, 3}}) {
        sound::ToneSettings settings;
        settings.sampleRate = 8000;
        settings.pitch = s.pitch;
        settings.wpm = s.wpm;
        settings.volume = 0.3;
        recording_test::mixInto(mixed, recording_test::generatedSound(morse.toMorse(s.text), settings, s.start), 8000);
    }
    recording_test::addNoise(mixed, 8000, 0.3, 20, 500, 3);
    return mixed;
}

}  // namespace

TEST_F(ListeningWindowTest, WhatIsHeardIsWrittenLiveIntoTheMorsePaneOfANewDocument) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "OLD");
    scripted.messages->setNextAnswer(ui::MsgAnswer::No);  // not saved
    QTest::mouseClick(listenButton(), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{"The document has been changed. Do you want to save the changes?"});
    EXPECT_TRUE(listen()->isChecked());
    EXPECT_TRUE(listenButton()->isChecked());
    ASSERT_EQ(inputs.asked.size(), 1u);
    EXPECT_FALSE(inputs.asked[0].has_value()) << "the system's default input";
    ASSERT_TRUE(inputs.last()->started());
    EXPECT_TRUE(top()->toPlainText().isEmpty());
    EXPECT_TRUE(bottom()->toPlainText().isEmpty());
    EXPECT_EQ(win().activePane(), bottom());
    EXPECT_TRUE(win().windowTitle().contains("Untitled"));

    // While it is heard, the Morse grows in its pane and the text follows, told to screen
    // readers word by word.
    QSignalSpy told(&ui::Announcements::instance(), &ui::Announcements::told);
    const std::vector<float> samples = soundOf(kText);
    play(std::span(samples).first(samples.size() * 2 / 3));
    const QString early = top()->toPlainText();
    EXPECT_TRUE(early.startsWith("CQ CQ DE DL1ABC")) << early.toStdString();
    EXPECT_TRUE(bottom()->toPlainText().startsWith("- . - .   - - . -       ")) << bottom()->toPlainText().toStdString();
    QStringList words;
    for (const QList<QVariant>& announcement : told) {
        EXPECT_EQ(announcement.at(0).value<QObject*>(), top());
        words << announcement.at(1).toString();
    }
    EXPECT_TRUE(early.startsWith(words.join(u' '))) << words.join(u'|').toStdString();
    EXPECT_GE(words.size(), 4);
    play(std::span(samples).subspan(samples.size() * 2 / 3));

    // Listen again (F8) stops; the rest of what was heard is written.
    QTest::keyClick(bottom(), Qt::Key_F8);
    EXPECT_FALSE(listen()->isChecked());
    EXPECT_FALSE(listenButton()->isChecked());
    EXPECT_EQ(top()->toPlainText().simplified(), kText);
    EXPECT_FALSE(inputs.last()->started());
    EXPECT_TRUE(win().isDocumentChanged()) << "closing asks to save what only the listening heard";
    EXPECT_EQ(messages().size(), 1);

    // File > New while listening ends it: nothing more is written into the new document. (And
    // with the telling muted, nothing is told.)
    action("mnuAnnounce")->trigger();
    told.clear();
    scripted.messages->setNextAnswer(ui::MsgAnswer::No);
    listen()->trigger();
    play(std::span(samples).first(samples.size() / 2));
    ASSERT_FALSE(bottom()->toPlainText().isEmpty());
    EXPECT_EQ(told.count(), 0);
    scripted.messages->setNextAnswer(ui::MsgAnswer::No);
    action("mnuFileNew")->trigger();
    EXPECT_FALSE(listen()->isChecked());
    EXPECT_TRUE(top()->toPlainText().isEmpty());
    EXPECT_TRUE(bottom()->toPlainText().isEmpty());
    EXPECT_FALSE(inputs.last()->started());
}

// All Signals (kept in the settings): each station is read into a line of the Morse pane of its
// own, begun with its pitch, the text pane following; the callsigns are listed beside the panes
// with their pitch and time, told to screen readers, and the list is reached with F9.
TEST_F(ListeningWindowTest, AllSignalsReadsEachStationIntoItsOwnLineAndListsItsCallsigns) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QAction* allSignals = action("mnuSoundAllSignals");
    auto* dock = widget<QDockWidget>("dckSpots");
    auto* spots = widget<QTreeWidget>("lstSpots");
    EXPECT_FALSE(allSignals->isChecked());
    EXPECT_TRUE(dock->isHidden());
    allSignals->trigger();
    EXPECT_TRUE(listen::storedAllSignals(SettingsStore()));
    EXPECT_FALSE(dock->isHidden());
    EXPECT_FALSE(spots->accessibleName().isEmpty());

    QSignalSpy told(&ui::Announcements::instance(), &ui::Announcements::told);
    listen()->trigger();
    const std::vector<float> samples = twoStations();
    play(std::span(samples).first(samples.size() / 2));
    // The strip tells each line's tone and speed, in the order they began.
    const QString heard = widget<QLabel>("lblHeard")->text();
    EXPECT_TRUE(QRegularExpression("^Tone 650 Hz 1[6-9] WPM  ·  Tone 1100 Hz (2[6-9]|3[01]) WPM$").match(heard).hasMatch())
        << heard.toStdString();
    // A tone chosen on the strip is no lock here: the lines go on.
    QTest::keyClick(widget<QWidget>("picWaterfall"), Qt::Key_Right);
    play(std::span(samples).subspan(samples.size() / 2));
    listen()->trigger();
    const QStringList morse = bottom()->toPlainText().split(u'\n');
    const QStringList text = top()->toPlainText().split(u'\n');
    ASSERT_EQ(morse.size(), 2) << bottom()->toPlainText().toStdString();
    ASSERT_EQ(text.size(), 2) << top()->toPlainText().toStdString();
    // (In capitals, as the panes write everything.)
    EXPECT_TRUE(morse[0].startsWith("650 HZ:       - . - .   - - . -")) << morse[0].toStdString();
    EXPECT_TRUE(morse[1].startsWith("1100 HZ:       -   .   . . .   -")) << morse[1].toStdString();
    EXPECT_EQ(text[0].simplified(), "650 HZ: CQ CQ DE DL1ABC DL1ABC K");
    EXPECT_EQ(text[1].simplified(), "1100 HZ: TEST OK2XYZ OK2XYZ TEST");

    ASSERT_EQ(spots->topLevelItemCount(), 2);
    QStringList listed, spoken;
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* item = spots->topLevelItem(i);
        EXPECT_TRUE(QTime::fromString(item->text(0), "HH:mm:ss").isValid()) << item->text(0).toStdString();
        listed << item->text(2) + " " + item->text(1);
    }
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"DL1ABC 650 Hz", "OK2XYZ 1100 Hz"}));
    for (const QList<QVariant>& announcement : told) {
        if (announcement.at(0).value<QObject*>() == spots) spoken << announcement.at(1).toString();
    }
    spoken.sort();
    EXPECT_EQ(spoken, (QStringList{"DL1ABC, 650 Hz", "OK2XYZ, 1100 Hz"}));

    QTest::keyClick(bottom(), Qt::Key_F9);
    EXPECT_TRUE(spots->hasFocus());
    EXPECT_NE(spots->currentItem(), nullptr);
    allSignals->trigger();
    EXPECT_FALSE(listen::storedAllSignals(SettingsStore()));
    EXPECT_TRUE(dock->isHidden());
}

// While listening, the signal strip shows what is heard and follows its tone; a tone chosen on it
// locks the pitch, following the strongest tone again lets it go.
TEST_F(ListeningWindowTest, TheSignalStripShowsWhatIsHeardAndLocksThePitchChosenOnIt) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    auto* strip = widget<passband::SignalStrip>("fraSignal");
    EXPECT_TRUE(strip->isHidden());
    listen()->trigger();
    const std::vector<float> samples = soundOf(kText);
    play(std::span(samples).first(samples.size() / 3));
    EXPECT_FALSE(strip->isHidden());
    ASSERT_TRUE(strip->trackedTone().has_value());
    EXPECT_NEAR(*strip->trackedTone(), 700, 30);
    EXPECT_FALSE(action("mnuSoundLockPitch")->isChecked());

    QTest::keyClick(widget<QWidget>("picWaterfall"), Qt::Key_Right);  // the lock moved onto a tone of the picture
    ASSERT_TRUE(strip->lockedTone().has_value());
    EXPECT_TRUE(action("mnuSoundLockPitch")->isChecked());
    widget<QCheckBox>("chkFollowStrongest")->click();
    EXPECT_FALSE(action("mnuSoundLockPitch")->isChecked());
    listen()->trigger();
}

// Cancel at the question, and an input that cannot start, leave the document as it was; an
// input that goes away is told, and what was read stays.
TEST_F(ListeningWindowTest, CancelInputsThatCannotStartAndInputsThatGoAway) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "OLD");
    scripted.messages->setNextAnswer(ui::MsgAnswer::Cancel);
    listen()->trigger();
    EXPECT_FALSE(listen()->isChecked());
    EXPECT_TRUE(inputs.asked.empty());
    EXPECT_EQ(top()->toPlainText(), "OLD");

    inputs.startable = false;
    scripted.messages->shown.clear();
    scripted.messages->setNextAnswer(ui::MsgAnswer::No);
    listen()->trigger();
    EXPECT_FALSE(listen()->isChecked());
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1], "Listening cannot start: Scripted input refuses to start.");
    EXPECT_EQ(top()->toPlainText(), "OLD");

    inputs.startable = true;
    scripted.messages->shown.clear();
    scripted.messages->setNextAnswer(ui::MsgAnswer::No);
    QTest::mouseClick(listenButton(), Qt::LeftButton);
    ASSERT_TRUE(listen()->isChecked());
    const std::vector<float> samples = soundOf(kText);
    play(std::span(samples).first(samples.size() * 2 / 3));
    inputs.last()->unplug();
    EXPECT_FALSE(listen()->isChecked());
    EXPECT_FALSE(listenButton()->isChecked());
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1], "Listening has stopped: Scripted input is no longer there. What was read is kept.");
    const QString kept = top()->toPlainText().simplified();
    EXPECT_TRUE(kText.startsWith(kept.left(30)) && kept.size() >= 30) << kept.toStdString();
}

// Sound Options lists the system's default first and keeps a chosen input that is not there
// now; Listen reads the input stored.
TEST_F(ListeningWindowTest, TheInputChosenInSoundOptionsIsTheOneRead) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    SettingsStore store;
    ASSERT_TRUE(listen::storeInputDevice(store, "usb-headset-7"));
    {
        SoundSettingsDialog dialog(win());
        EXPECT_EQ(dialog.cboInputDevice->itemText(0), "The system's default input");
        EXPECT_EQ(dialog.cboInputDevice->currentText(), "usb-headset-7 (not connected)");
        EXPECT_EQ(dialog.cboInputDevice->currentData().toByteArray(), "usb-headset-7");
    }
    listen()->trigger();
    ASSERT_EQ(inputs.asked.size(), 1u);
    ASSERT_TRUE(inputs.asked[0].has_value());
    EXPECT_EQ(inputs.asked[0]->id, "usb-headset-7");
    listen()->trigger();

    SoundSettingsDialog dialog(win());
    dialog.cboInputDevice->setCurrentIndex(0);
    dialog.cmdOk->click();
    EXPECT_EQ(listen::storedInputDevice(SettingsStore()), "");
}

// The decoder in the user's hands: Ctrl+F8 locks the speed (or a range), Shift+F8 the pitch,
// as --wpm and --tone do; a value that cannot be read is told and the dialog stays. Dashes
// alone, which the free reading takes for dots (and then reads the text after them wrongly),
// read right with the speed locked, or with the learning reset (Ctrl+Shift+F8) where the text
// begins.
TEST_F(ListeningWindowTest, LocksAndAResetOfTheDecoderReadWhatTheFreeReadingGetsWrong) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ModalScript modal;
    const keying_test::ShippedMorse morse("International.dic");
    const QString dashes = QString("T ").repeated(50).trimmed();
    const QString text = "CQ CQ DE DL1ABC DL1ABC PSE K";
    const std::vector<float> first = soundOf(dashes + "       ");
    std::vector<float> second = soundOf(text);
    second.erase(second.begin(), second.begin() + 4000);  // its lead of silence

    EXPECT_FALSE(action("mnuSoundResetDecoder")->isEnabled());
    modal.when<DecoderLocksDialog>([](DecoderLocksDialog& dialog) {
        EXPECT_TRUE(dialog.txtSpeedLock->hasFocus());
        dialog.txtSpeedLock->setText("25-15");
        dialog.cmdOk->click();  // told, and stays
        EXPECT_TRUE(dialog.isVisible());
        dialog.txtSpeedLock->setText("20");
        dialog.cmdOk->click();
    });
    QTest::keyClick(bottom(), Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(messages(), QStringList{"The speed is a number of words per minute from 5 to 99, or a range such as 15-25 "
                                      "with the slower speed first."});
    EXPECT_TRUE(action("mnuSoundLockSpeed")->isChecked());
    EXPECT_FALSE(action("mnuSoundLockPitch")->isChecked());
    backFromTheDialog();
    listen()->trigger();
    play(first);
    play(second);
    listen()->trigger();
    EXPECT_EQ(morse.toText(bottom()->toPlainText()).simplified(), dashes + " " + text);

    // Shift+F8 shows the same locks with the pitch to write; an empty speed frees it again.
    modal.when<DecoderLocksDialog>([](DecoderLocksDialog& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_TRUE(dialog.txtPitchLock->hasFocus());
        EXPECT_EQ(dialog.txtSpeedLock->text(), "20");
        dialog.txtSpeedLock->clear();
        dialog.txtPitchLock->setText("700");
        dialog.cmdOk->click();
    });
    QTest::keyClick(bottom(), Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_FALSE(action("mnuSoundLockSpeed")->isChecked());
    EXPECT_TRUE(action("mnuSoundLockPitch")->isChecked());
    backFromTheDialog();

    // Free again (but for the pitch): the text after the dashes is read wrongly, unless the
    // learning is reset where it begins.
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "not reset");
        scripted.messages->setNextAnswer(ui::MsgAnswer::No);  // the document before is not saved
        listen()->trigger();
        ASSERT_TRUE(listen()->isChecked());
        play(first);
        if (reset) QTest::keyClick(bottom(), Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
        play(second);
        listen()->trigger();
        EXPECT_EQ(morse.toText(bottom()->toPlainText()).simplified().endsWith(text), reset)
            << morse.toText(bottom()->toPlainText()).toStdString();
    }
    EXPECT_EQ(modal.unused(), 0);
    EXPECT_EQ(modal.hiddenByWatchdog(), 0);
}

// What the user types into the text pane while listening stays, and what is heard after it is
// written on, the text pane following both.
TEST_F(ListeningWindowTest, TypingIntoTheTextPaneWhileListeningLosesNeitherTheTypedNorTheHeard) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const keying_test::ShippedMorse morse("International.dic");
    listen()->trigger();
    const std::vector<float> samples = soundOf(kText);
    play(std::span(samples).first(samples.size() / 2));
    const QString half = top()->toPlainText();
    ASSERT_TRUE(half.startsWith("CQ CQ DE DL1ABC")) << half.toStdString();
    top()->setFocus();
    QTextCursor end(top()->document());
    end.movePosition(QTextCursor::End);
    top()->setTextCursor(end);
    QTest::keyClicks(top(), "73 ");
    play(std::span(samples).subspan(samples.size() / 2, samples.size() / 4));
    QTest::keyClicks(top(), "X");  // typed after more was heard
    play(std::span(samples).subspan(samples.size() * 3 / 4));
    listen()->trigger();
    const QString text = top()->toPlainText();
    EXPECT_TRUE(text.startsWith(half + "73 ")) << text.toStdString();
    EXPECT_TRUE(text.contains("X")) << text.toStdString();
    EXPECT_TRUE(text.simplified().endsWith("LAZY DOG")) << text.toStdString();
    EXPECT_EQ(morse.toText(bottom()->toPlainText()), text);
}
