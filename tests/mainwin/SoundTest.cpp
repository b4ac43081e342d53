// Sound in the main window: Play, Pause and Stop with the sounding character shown, the
// selection, edits while playing, an audio output that is missing or fails, the manual key's
// sidetone, and File > Export Sound. The audio devices are the test double unless a test asks
// for Qt's own.
#include "support/DiskFull.h"
#include "support/MainWindowFixture.h"
#include "support/ModalScript.h"
#include "support/ShippedPass.h"

#include "platform/settings/SettingsStore.h"
#include "soundsettings/SoundSettingsDialog.h"
#include "sound/MorsePlayer.h"
#include "sound/Sidetone.h"
#include "sound/SoundFileReader.h"
#include "sound/SoundFileWriter.h"
#include "sound/SoundSettings.h"
#include "sound/ToneGenerator.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProgressDialog>
#include <QScrollBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <vector>

using sound::test::FakeAudioOutput;

namespace {

// 40 words per minute: a unit of 30 ms, 240 frames on the fake device's 8000 Hz.
constexpr int Rate = 8000;
constexpr qsizetype Unit = 240;

class SoundTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const QDir data(QDir(testing_support::sourceDir()).filePath("data"));
        for (const char* name : {"International.dic", "pros.dic"}) {
            QFile::remove(folder.file(name));
            ASSERT_TRUE(QFile::copy(data.filePath(name), folder.file(name)));
        }
        storeList({{folder.file("International.dic"), "International"}});
        sound::SoundSettings fast;
        fast.wpm = 40;
        SettingsStore store;
        ASSERT_TRUE(fast.write(store));
        audio.next.sampleRate = Rate;
    }

    void startWith(const QString& text) {
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        typeInto(top(), text);
    }
    FakeAudioOutput* device() { return audio.last(); }
    // The device plays `frames` frames, and the window hears of it (qWait looks at the timers
    // only every 10 ms).
    void sound(qsizetype frames) {
        ASSERT_NE(device(), nullptr);
        device()->play(frames);
        QTest::qWait(3 * sound::MorsePlayer::PositionIntervalMs);
    }
    // Plays the rest; returns how many bytes the device played in all.
    qsizetype playToTheEnd() {
        FakeAudioOutput* output = device();
        EXPECT_NE(output, nullptr);
        if (!output) return 0;
        while (output->play(Unit) == Unit) {
        }
        const qsizetype bytes = output->played.size();
        QTest::qWait(sound::MorsePlayer::PositionIntervalMs + 5);
        return bytes;
    }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
    // The stretch of the pane marked as sounding; {0, 0} for none.
    static sound::TextSpan marked(ui::TextPane* pane) {
        const QList<QTextEdit::ExtraSelection> marks = pane->extraSelections();
        if (marks.isEmpty()) return {};
        return {marks.first().cursor.selectionStart(), marks.first().cursor.selectionEnd()};
    }
    QStatusBar* statusBar() { return win().findChild<QStatusBar*>(); }
    QString status() { return statusBar()->isVisible() ? statusBar()->currentMessage() : QStringLiteral("<hidden>"); }
    QString text(const char* key) { return ui::textOrEmpty(win(), key, "frmMain"); }
    bool playing() { return action("mnuSoundStop")->isEnabled(); }
    // The length in frames of `morse` (characters from .. to) as the player sounds it.
    static qsizetype framesOf(const QString& morse, qsizetype from = 0, qsizetype to = -1) {
        sound::ToneSettings tone = sound::SoundSettings::read(SettingsStore()).tone(Rate);
        return qsizetype(sound::MorseSound(morse, tone, from, to).totalSamples());
    }
    static void select(ui::TextPane* pane, int from, int to) {
        pane->setFocus();
        QApplication::processEvents();
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
    }
};

}  // namespace

namespace sound {
void PrintTo(const TextSpan& span, std::ostream* out) { *out << span.from << ".." << span.to; }
}  // namespace sound

TEST_F(SoundTest, PlayMarksTheSoundingCharacterPausesResumesAndStops) {
    startWith("so");
    ASSERT_EQ(bottom()->toPlainText(), ". . .   - - -   ");
    EXPECT_FALSE(playing());
    EXPECT_FALSE(widget<QToolButton>("cmdPause")->isEnabled());

    QTest::keyClick(&win(), Qt::Key_F5);
    ASSERT_NE(device(), nullptr);
    EXPECT_EQ(device()->state(), sound::AudioOutput::State::Active);
    EXPECT_TRUE(widget<QToolButton>("cmdStop")->isEnabled());
    sound(1);
    EXPECT_EQ(marked(bottom()), (sound::TextSpan{0, 5})) << "the whole S";
    EXPECT_EQ(status(), text("SoundPlaying") + ": ...");
    sound(8 * Unit);  // S and the gap after it
    EXPECT_EQ(marked(bottom()), (sound::TextSpan{8, 13}));
    EXPECT_EQ(status(), text("SoundPlaying") + ": ---");

    QTest::mouseClick(widget<QToolButton>("cmdPause"), Qt::LeftButton);
    EXPECT_EQ(device()->state(), sound::AudioOutput::State::Suspended);
    EXPECT_TRUE(action("mnuSoundPause")->isChecked());
    EXPECT_TRUE(widget<QToolButton>("cmdPause")->isChecked());
    EXPECT_EQ(status(), text("SoundPaused"));
    const qsizetype outputs = audio.made.size();
    action("mnuSoundPlay")->trigger();  // Play goes on where it paused
    EXPECT_EQ(audio.made.size(), outputs);
    EXPECT_EQ(device()->state(), sound::AudioOutput::State::Active);
    EXPECT_FALSE(action("mnuSoundPause")->isChecked());
    EXPECT_EQ(status(), text("SoundPlaying") + ": ---");

    QTest::keyClick(&win(), Qt::Key_F7);
    EXPECT_TRUE(audio.made.last().isNull()) << "the device is let go";
    EXPECT_EQ(marked(bottom()), sound::TextSpan{});
    EXPECT_EQ(status(), "<hidden>");
    EXPECT_FALSE(playing());
    EXPECT_FALSE(action("mnuSoundPause")->isEnabled());

    // Played to its end, it stops by itself.
    action("mnuSoundPlay")->trigger();
    playToTheEnd();
    EXPECT_TRUE(audio.made.last().isNull());
    EXPECT_FALSE(playing());
    EXPECT_EQ(marked(bottom()), sound::TextSpan{});
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

// The sound has a speed of its own: with no sound speed stored, the first Play and Export Sound
// go at 20 WPM, whatever the manual key's speed box says.
TEST_F(SoundTest, FromAFreshStartPlayAndExportGoAtTwentyWpmWhateverTheKeysSpeed) {
    SettingsStore().remove("Sound", "WPM");
    SettingsStore().write("options", "WPM", "5");
    startWith("e");
    ASSERT_EQ(bottom()->toPlainText(), ".   ");
    action("mnuSoundPlay")->trigger();
    // A dot and its character gap: four units of 60 ms.
    EXPECT_EQ(playToTheEnd(), 4 * Rate * 60 / 1000 * 2);
    scripted.fileDialogs->setNextFileName(folder.file("e.wav"));
    action("mnuFileExportSound")->trigger();
    sound::SoundFileReader reader;
    ASSERT_TRUE(reader.open(folder.file("e.wav"))) << reader.errorString().toStdString();
    EXPECT_EQ(reader.frames(), 4 * 44100 * 60 / 1000);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

// A selection in the Morse pane plays that part and comes back afterwards; one in the text
// pane plays the Morse of the selected text, shown in the status bar.
TEST_F(SoundTest, PlaysTheSelectionOfEitherPane) {
    startWith("so");
    const QString morse = bottom()->toPlainText();
    select(bottom(), 8, 13);
    action("mnuSoundPlay")->trigger();
    EXPECT_FALSE(bottom()->textCursor().hasSelection()) << "the mark is not hidden under the selection";
    EXPECT_EQ(playToTheEnd(), framesOf(morse, 8, 13) * 2);
    EXPECT_EQ(bottom()->textCursor().selectionStart(), 8) << "the selection is given back";
    EXPECT_EQ(bottom()->textCursor().selectionEnd(), 13);

    select(top(), 1, 2);  // the O
    action("mnuSoundPlay")->trigger();
    ASSERT_NE(device(), nullptr);
    sound(1);
    EXPECT_EQ(status(), text("SoundPlaying") + ": ---");
    EXPECT_EQ(marked(top()), sound::TextSpan{}) << "the text pane has no Morse to mark";
    EXPECT_EQ(marked(bottom()), sound::TextSpan{});
    EXPECT_EQ(playToTheEnd(), framesOf(ShippedPass("International.dic").toMorse("O")) * 2);
    EXPECT_TRUE(top()->textCursor().hasSelection());
    EXPECT_EQ(bottom()->toPlainText(), morse);

    // The compact form is played as written: ". -" is E T, not A.
    action("mnuSoundStop")->trigger();
    QTest::mouseClick(widget<QToolButton>("chkCompact"), Qt::LeftButton);
    top()->clear();
    typeInto(top(), "et");
    ASSERT_EQ(bottom()->toPlainText(), ". -");
    action("mnuSoundPlay")->trigger();
    const qsizetype fall = Rate * 5 / 1000;  // the default rise and fall, 5 ms
    EXPECT_EQ(playToTheEnd(), (7 * Unit + fall) * 2) << "dot, character gap, dash and its fall";
}

// A long Morse pane is followed: the character sounding is scrolled into view.
TEST_F(SoundTest, TheMarkIsKeptInView) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    top()->setPlainText(QString("E\n").repeated(300) + "T");
    const QString morse = bottom()->toPlainText();
    ASSERT_EQ(morse.right(4), "-   ");
    select(bottom(), int(morse.size()) - 4, int(morse.size()));
    action("mnuSoundPlay")->trigger();
    bottom()->verticalScrollBar()->setValue(0);  // the user looks elsewhere
    sound(1);
    ASSERT_EQ(marked(bottom()), (sound::TextSpan{morse.size() - 4, morse.size() - 3}));
    const QRect at = bottom()->cursorRect(bottom()->extraSelections().first().cursor);
    EXPECT_TRUE(bottom()->viewport()->rect().contains(at)) << at.y() << " of " << bottom()->viewport()->height();
}

// An edit before the end of what plays stops it; the key or the typing going on at the end
// lets it play on. Nothing is left behind either way.
TEST_F(SoundTest, EditsWhilePlayingStopItOrLetItGoOn) {
    startWith("so");
    action("mnuSoundPlay")->trigger();
    sound(1);
    typeInto(top(), "s");  // the Morse grows at its end
    QApplication::processEvents();
    EXPECT_TRUE(playing());
    EXPECT_EQ(device()->state(), sound::AudioOutput::State::Active);
    EXPECT_EQ(marked(bottom()), (sound::TextSpan{0, 5}));

    top()->moveCursor(QTextCursor::Start);
    QTest::keyClicks(top(), "e");  // everything after the E moves
    QApplication::processEvents();
    EXPECT_FALSE(playing());
    EXPECT_TRUE(audio.made.last().isNull());
    EXPECT_EQ(marked(bottom()), sound::TextSpan{});
    EXPECT_EQ(top()->toPlainText(), "ESOS");
    EXPECT_EQ(bottom()->toPlainText(), ".   . . .   - - -   . . .   ");

    // A new document empties the panes under a playing.
    action("mnuSoundPlay")->trigger();
    sound(1);
    scripted.messages->setNextAnswer(ui::MsgAnswer::No);
    action("mnuFileNew")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(playing());
    EXPECT_EQ(marked(bottom()), sound::TextSpan{});
}

// The window goes on whatever the audio output does: it says why there is no sound.
TEST_F(SoundTest, AMissingRefusingOrFailingDeviceIsToldAndTheWindowGoesOn) {
    struct Case {
        const char* name;
        FakeAudioOutput::Behaviour device;
        bool breaksDown;
        const char* message;
    };
    const Case cases[] = {
        {"no device", {.deviceMissing = true}, false, "NoSoundDevice"},
        {"refuses to start", {.refuseStart = true}, false, "SoundDeviceFailed"},
        {"breaks down while playing", {}, true, "SoundDeviceFailed"},
    };
    startWith("e");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted.messages->shown.clear();
        audio.next = c.device;
        audio.next.sampleRate = Rate;
        action("mnuSoundPlay")->trigger();
        if (c.breaksDown) {
            ASSERT_TRUE(playing());
            device()->breakDown();
            QTest::qWait(5);
        }
        ASSERT_EQ(scripted.messages->shown.size(), 1);
        EXPECT_TRUE(messages().first().startsWith(text(c.message))) << messages().first().toStdString();
        EXPECT_EQ(scripted.messages->shown.first().icon, ui::MsgIcon::Warning);
        EXPECT_FALSE(playing());
        EXPECT_EQ(status(), "<hidden>");
        EXPECT_EQ(marked(bottom()), sound::TextSpan{});
    }
    typeInto(top(), "t");
    EXPECT_EQ(bottom()->toPlainText(), ".   -   ") << "the panes convert as before";
    audio.next = {};
    action("mnuSoundPlay")->trigger();
    EXPECT_TRUE(playing()) << "a device that is back plays";
}

TEST_F(SoundTest, NothingToPlayOrExportIsSaid) {
    startWith("");
    action("mnuSoundPlay")->trigger();
    action("mnuFileExportSound")->trigger();
    EXPECT_EQ(messages(), (QStringList{text("NothingToPlay"), text("NothingToExport")}));
    EXPECT_TRUE(audio.made.isEmpty());
    EXPECT_TRUE(scripted.fileDialogs->saved.isEmpty());
}

// On a machine without a sound device (a build machine) Qt's own output: the messages, and
// the key and the panes work on.
TEST_F(SoundTest, WithoutADeviceQtsOutputSaysSoAndTheProgramGoesOn) {
    if (!QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "this machine has an audio device";
    audioOutputs = sound::qtAudioOutputFactory();
    startWith("so");
    action("mnuSoundPlay")->trigger();
    EXPECT_EQ(messages(), QStringList{text("NoSoundDevice")});
    EXPECT_FALSE(playing());

    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    EXPECT_EQ(status(), text("SidetoneNoDevice")) << "the key's missing tone is told in the status bar";
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{text("NoSoundDevice")});
    bottom()->setFocus();
    QApplication::processEvents();
    bottom()->clear();
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    QTest::mousePress(widget<QToolButton>("Key"), Qt::LeftButton);
    QTest::mouseRelease(widget<QToolButton>("Key"), Qt::LeftButton);
    EXPECT_EQ(bottom()->toPlainText(), ".") << "the key types without its tone";
    EXPECT_EQ(top()->toPlainText(), "E");
}

// Without a device for its tone the key keys on at once: no message box takes its focus and the
// word under way; the status bar says why once, while the key stays on, and so do the options.
TEST_F(SoundTest, AKeyWithoutADeviceForItsToneKeysOnAndTheStatusBarSaysWhy) {
    audio.next = {.deviceMissing = true};
    startWith("");
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    QToolButton* key = widget<QToolButton>("Key");
    key->setFocus();
    QTest::keyPress(key, Qt::Key_Space);
    keyClock->runForMs(60);
    QTest::keyRelease(key, Qt::Key_Space);
    keyClock->runForMs(2000);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_TRUE(key->hasFocus());
    EXPECT_EQ(top()->toPlainText().trimmed(), "E");
    EXPECT_EQ(status(), text("SidetoneNoDevice"));

    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    EXPECT_EQ(status(), "<hidden>") << "switched off, the key has nothing to say";
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    EXPECT_EQ(status(), "<hidden>") << "told once a session";
    EXPECT_TRUE(messages().isEmpty());

    ModalScript modals;
    QString shown;
    modals.when<SoundSettingsDialog>([&](SoundSettingsDialog& dialog) {
        shown = dialog.lblSidetoneProblem->isVisible() ? dialog.lblSidetoneProblem->text() : QString();
        dialog.reject();
    });
    action("mnuSoundOptions")->trigger();
    EXPECT_EQ(shown, text("SidetoneNoDevice"));
    EXPECT_EQ(modals.unused(), 0);
}

// While the key is switched on its tone has an output with a short buffer; the tone sounds
// while the key is down.
TEST_F(SoundTest, TheSidetoneSoundsWhileTheKeyIsDown) {
    startWith("");
    bottom()->setFocus();
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    FakeAudioOutput* output = device();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->requestedBufferMs, sound::Sidetone::BufferMs);
    auto playQueued = [&] {
        const qsizetype before = output->played.size();
        output->play(output->queuedBytes() / 2);
        std::vector<std::int16_t> samples(std::size_t(output->played.size() - before) / 2);
        std::memcpy(samples.data(), output->played.constData() + before, samples.size() * 2);
        return samples;
    };
    auto silent = [](const std::vector<std::int16_t>& samples) {
        return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
    };
    QTest::qWait(20);
    EXPECT_TRUE(silent(playQueued())) << "the key is up";

    QTest::mousePress(widget<QToolButton>("Key"), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_FALSE(silent(playQueued())) << "the key is down";
    QTest::mouseRelease(widget<QToolButton>("Key"), Qt::LeftButton);
    playQueued();  // what was made before the release, and the fall
    QTest::qWait(20);
    playQueued();
    QTest::qWait(20);
    const std::vector<std::int16_t> after = playQueued();
    EXPECT_FALSE(after.empty());
    EXPECT_TRUE(silent(after)) << "the key is up again";

    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    EXPECT_TRUE(audio.made.last().isNull()) << "switched off, the key lets its output go";

    // Switched off in the options, the sidetone opens nothing.
    sound::SoundSettings settings = sound::SoundSettings::read(SettingsStore());
    settings.sidetone = false;
    SettingsStore store;
    ASSERT_TRUE(settings.write(store));
    const qsizetype outputs = audio.made.size();
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    EXPECT_EQ(audio.made.size(), outputs);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

TEST_F(SoundTest, ExportWritesTheFormatOfTheNameThatReadsBack) {
    startWith("sos");
    const QString morse = bottom()->toPlainText();
    const qsizetype frames = [&] {
        const sound::ToneSettings tone = sound::SoundSettings::read(SettingsStore()).tone();
        return qsizetype(sound::MorseSound(morse, tone).totalSamples());
    }();
    for (const char* name : {"sos.wav", "sos.flac", "sos.ogg"}) {
        SCOPED_TRACE(name);
        scripted.fileDialogs->setNextFileName(folder.file(name));
        action("mnuFileExportSound")->trigger();
        sound::SoundFileReader reader;
        ASSERT_TRUE(reader.open(folder.file(name))) << reader.errorString().toStdString();
        EXPECT_EQ(reader.sampleRate(), 44100);
        EXPECT_EQ(reader.frames(), frames);
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    const ui::FileDialogRequest asked = scripted.fileDialogs->saved.last();
    EXPECT_EQ(asked.title, text("ExportTitle"));
    EXPECT_EQ(asked.fileName, folder.file("sos.flac")) << "the name of the export before is offered";
    for (const sound::SoundFileFormat format : sound::writableSoundFormats()) {
        EXPECT_TRUE(asked.filter.contains("*." + sound::soundFormatExtensions(format).first())) << asked.filter.toStdString();
    }
    EXPECT_TRUE(asked.filter.startsWith(text("SoundFiles") + "|*.wav;")) << "a bare name becomes a WAV file";
}

// A name of no sound format, a folder that is not there and a full disk: the message, and
// nothing under the name.
TEST_F(SoundTest, AnExportThatCannotBeWrittenLeavesNothingAndSaysWhy) {
    startWith("sos");
    const QStringList before = files();
    struct Case {
        const char* name;
        QString file;
        bool diskFull;
        const char* message;
    };
    const Case cases[] = {
        {"no sound format", folder.file("sos.txt"), false, "ExportFormat"},
        {"no such folder", folder.file("missing/sos.wav"), false, "ExportFailed"},
        {"a full disk", folder.file("full.wav"), true, "ExportFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted.messages->shown.clear();
        scripted.fileDialogs->setNextFileName(c.file);
        {
            std::optional<DiskFull> full;
            if (c.diskFull) full.emplace(1024);
            action("mnuFileExportSound")->trigger();
        }
        ASSERT_EQ(messages().size(), 1);
        const QString expected = c.message == std::string("ExportFormat")
                                     ? text("ExportFormat").section('$', 0, 0)
                                     : text("ExportFailed") + '\n';
        EXPECT_TRUE(messages().first().startsWith(expected)) << messages().first().toStdString();
        EXPECT_FALSE(QFile::exists(c.file));
    }
    EXPECT_EQ(files(), before) << "no temporary files";
}

// A long export shows its progress; Cancel leaves nothing under the name.
TEST_F(SoundTest, ALongExportShowsItsProgressAndCancelLeavesNothing) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    top()->setPlainText(QString("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789\n").repeated(200));
    const QStringList before = files();
    ModalScript modal;
    bool shown = false;
    modal.when<QProgressDialog>([&](QProgressDialog& progress) {
        shown = true;
        EXPECT_EQ(progress.labelText(), text("ExportProgress"));
        QTest::mouseClick(progress.findChild<QPushButton*>(), Qt::LeftButton);
    });
    scripted.fileDialogs->setNextFileName(folder.file("long.ogg"));
    action("mnuFileExportSound")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(QFile::exists(folder.file("long.ogg")));
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(modal.hiddenByWatchdog(), 0);
}

// The strip's sound buttons come after the key's controls and tell what they do, in either
// language.
TEST_F(SoundTest, TheStripsSoundButtonsFollowTheKeyAndTellWhatTheyDo) {
    const QString data = QDir(testing_support::sourceDir()).filePath("data");
    ASSERT_TRUE(QFile::copy(QDir(data).filePath("ru.ini"), folder.file("ru.ini")));
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        SettingsStore().write("Settings", "UIlanguage", language);
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        int end = widget<QLabel>("lblWPM")->geometry().right();
        for (const char* name : {"cmdPlay", "cmdPause", "cmdStop"}) {
            SCOPED_TRACE(name);
            QToolButton* button = widget<QToolButton>(name);
            EXPECT_GT(button->x(), end) << "overlaps the control before it";
            EXPECT_EQ(button->toolTip(), text(name));
            EXPECT_FALSE(button->toolTip().isEmpty());
            end = button->geometry().right();
        }
        EXPECT_LT(end, widget<QToolButton>("optA")->x()) << "clear of the active pane's mark";
        EXPECT_EQ(widget<QMenu>("mnuSound")->title(), text("mnuSound"));
        window->hide();
    }
}
