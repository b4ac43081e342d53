// File > Open recording: sound files made by the program's tone generator, read through the
// file dialog into the Morse pane, and the recordings and files that hold no Morse.
#include "KeyingWindowTest.h"

#include "keyer/HandKeying.h"
#include "listening/DecoderLocksDialog.h"
#include "platform/ui/Announcement.h"
#include "platform/settings/SettingsStore.h"
#include "sound/SoundExport.h"
#include "sound/SoundFileReader.h"
#include "sound/SoundFileWriter.h"
#include "sound/ToneGenerator.h"
#include "sound/passband/view/SignalStrip.h"
#include "sound/passband/view/WaterfallView.h"
#include "support/ModalScript.h"

#include <QSignalSpy>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>

#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Checks the command from the file dialog to the panes. A test writes a sound file into its own
// folder, queues the path in the scripted file dialog and triggers the menu action, then looks at
// both panes, the messages and the changed state. The reading is over when the trigger returns, so
// any answer or timer a test needs must be set up before openRecording is called.
class RecordingTest : public KeyingWindowTest {
protected:
    // The tone generator's sound of `text` in International Morse, at 20 WPM and 700 Hz.
    QString soundOf(const QString& name, const QString& text) {
        sound::ToneSettings settings;
        // Only the rate and the pitch are set here; the speed is the default of ToneSettings.
        settings.sampleRate = 8000;
        settings.pitch = 700;
        const QString path = folder.file(name);
        const sound::SoundExportResult written =
            sound::exportMorseSound(keying_test::ShippedMorse("International.dic").toMorse(text), settings, path);
        EXPECT_TRUE(written.ok) << written.error.toStdString();
        return path;
    }
    QString soundFile(const QString& name, const std::vector<float>& samples) {
        const QString path = folder.file(name);
        sound::SoundFileWriter writer;
        // The && chain stops at the first step that fails, so errorString tells of that step, and
        // the file is committed only after all samples were written.
        EXPECT_TRUE(writer.open(path, 8000) && writer.write(samples.data(), qsizetype(samples.size())) && writer.commit())
            << writer.errorString().toStdString();
        return path;
    }
    void openRecording(const QString& path) {
        scripted.fileDialogs->setNextFileName(path);
        action("mnuFileOpenRecording")->trigger();
    }
};

// The tone generator's Morse of `text` at 20 WPM and 700 Hz, quietly, with white noise `snrDb`
// below it (over the whole band) from `buriedFrom` to `buriedTo` seconds.
std::vector<float> morseInNoise(const QString& text, double snrDb, double buriedFrom, double buriedTo) {
    sound::ToneSettings settings;
    settings.sampleRate = 8000;
    settings.pitch = 700;
    settings.volume = 0.05;
    sound::MorseSound generated(keying_test::ShippedMorse("International.dic").toMorse(text), settings);
    std::vector<float> samples(std::size_t(generated.totalSamples()));
    samples.resize(std::size_t(generated.read(samples.data(), qsizetype(samples.size()))));
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, std::sqrt(settings.volume * settings.volume / 2 / std::pow(10.0, snrDb / 10)));
    for (std::size_t i = std::size_t(buriedFrom * 8000); i < std::min(samples.size(), std::size_t(buriedTo * 8000)); ++i) {
        samples[i] += float(noise(random));
    }
    return samples;
}

std::vector<float> steadyTone(double hz, double seconds) {
    // The product is cut to whole samples: 4 seconds give 32000.
    std::vector<float> samples(std::size_t(seconds * 8000));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(0.5 * std::sin(2 * std::numbers::pi * hz * double(i) / 8000));
    return samples;
}

// The tone generator's Morse of `text` at 20 WPM, `pitch` and `volume`, at 8000 Hz.
std::vector<float> morseAt(const QString& text, int pitch, double volume) {
    sound::ToneSettings settings;
    settings.sampleRate = 8000;
    settings.pitch = pitch;
    settings.volume = volume;
    sound::MorseSound generated(keying_test::ShippedMorse("International.dic").toMorse(text), settings);
    std::vector<float> samples(std::size_t(generated.totalSamples()));
    samples.resize(std::size_t(generated.read(samples.data(), qsizetype(samples.size()))));
    return samples;
}

// "CQ DE PARIS" at 700 Hz, and "TEST TEST" at 1100 Hz five times fainter, in a little noise.
std::vector<float> twoStations() {
    std::vector<float> samples = morseAt("CQ DE PARIS", 700, 0.5);
    const std::vector<float> faint = morseAt("TEST TEST", 1100, 0.1);
    samples.resize(std::max(samples.size(), faint.size()), 0.0f);
    for (std::size_t i = 0; i < faint.size(); ++i) samples[i] += faint[i];
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.02);
    for (float& x : samples) x += float(noise(random));
    return samples;
}

}  // namespace

// The signal strip shows above the Morse pane with the tone read; a click on another tone reads
// the recording again through the filter around it; Hide gives the pane its room back.
TEST_F(RecordingTest, TheSignalIsShownAboveTheMorsePaneAndAClickedToneIsReadInstead) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const int fullHeight = bottom()->height();
    openRecording(soundFile("two.wav", twoStations()));
    ASSERT_EQ(top()->toPlainText().trimmed(), "CQ DE PARIS");

    auto* strip = win().findChild<passband::SignalStrip*>();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->parentWidget(), bottom()->parentWidget());
    EXPECT_EQ(strip->geometry().bottom() + 1, bottom()->geometry().top());
    EXPECT_EQ(strip->height() + bottom()->height(), fullHeight);
    ASSERT_TRUE(strip->trackedTone());
    EXPECT_NEAR(*strip->trackedTone(), 700, 10);
    EXPECT_GT(strip->waterfall()->rows(), 25u);
    auto* heard = strip->findChild<QLabel*>(QStringLiteral("lblHeard"));
    EXPECT_TRUE(heard->text().startsWith(QStringLiteral("Tone 70"))) << heard->text().toStdString();
    EXPECT_TRUE(heard->text().contains(QStringLiteral(" WPM"))) << heard->text().toStdString();

    if (const QString shots = qEnvironmentVariable("TAPPOGRAPH_SCREENSHOTS"); !shots.isEmpty()) {
        win().grab().save(QDir(shots).filePath(QStringLiteral("signal-in-window.png")));
    }

    scripted.messages->setNextAnswer(ui::MsgAnswer::No);  // the recording's text not saved
    passband::WaterfallView* view = strip->waterfall();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(view->xOf(1090)), view->height() / 2));
    EXPECT_EQ(messages(), QStringList{"The document has been changed. Do you want to save the changes?"});
    EXPECT_EQ(top()->toPlainText().trimmed(), "TEST TEST");
    EXPECT_NEAR(*strip->trackedTone(), 1090, 5);
    // Following the strongest tone again reads it again.
    scripted.messages->setNextAnswer(ui::MsgAnswer::No);
    strip->findChild<QCheckBox*>(QStringLiteral("chkFollowStrongest"))->click();
    EXPECT_EQ(top()->toPlainText().trimmed(), "CQ DE PARIS");
    EXPECT_NEAR(*strip->trackedTone(), 700, 10);

    // The Morse pane on top: the strip goes with it.
    widget<QToolButton>("chkRevert")->click();
    EXPECT_EQ(strip->parentWidget(), top()->parentWidget());
    EXPECT_EQ(strip->geometry().bottom() + 1, top()->geometry().top());
    EXPECT_EQ(bottom()->height(), fullHeight);
    widget<QToolButton>("chkRevert")->click();
    EXPECT_EQ(strip->geometry().bottom() + 1, bottom()->geometry().top());

    strip->findChild<QToolButton*>(QStringLiteral("cmdHideSignal"))->click();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(bottom()->height(), fullHeight);
    EXPECT_TRUE(bottom()->hasFocus() || !win().isActiveWindow());
}

// The decoder's locks of the Sound menu hold for recordings as for listening.
TEST_F(RecordingTest, APitchLockedInTheSoundMenuReadsTheStationAtThatPitch) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ModalScript modal;
    modal.when<DecoderLocksDialog>([](DecoderLocksDialog& dialog) {
        dialog.txtPitchLock->setText("1100");
        dialog.cmdOk->click();
    });
    action("mnuSoundLockPitch")->trigger();
    ASSERT_TRUE(action("mnuSoundLockPitch")->isChecked());
    openRecording(soundFile("two.wav", twoStations()));
    EXPECT_EQ(top()->toPlainText().trimmed(), "TEST TEST");
}

TEST_F(RecordingTest, RecordingOpensAsANewDocumentWithItsMorseAndText) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "OLD");
    scripted.messages->setNextAnswer(ui::MsgAnswer::No);  // not saved
    openRecording(soundOf("cq.wav", "CQ DE PARIS"));

    ASSERT_EQ(scripted.fileDialogs->opened.size(), 1);
    // Every kind the reader opens, those the program writes among them (MP3 where libsndfile
    // writes it), and all files.
    const QString filter = scripted.fileDialogs->opened.last().filter;
    EXPECT_TRUE(filter.startsWith(ui::textOrEmpty(win(), "RecordingFiles", "frmMain") + "|*.wav;")) << filter.toStdString();
    EXPECT_TRUE(filter.endsWith("|" + ui::textOrEmpty(win(), "AllFiles", "frmMain") + "|*.*")) << filter.toStdString();
    QStringList patterns = filter.section(u'|', 1, 1).split(u';');
    for (const char* kind : {"flac", "ogg", "oga"}) EXPECT_TRUE(patterns.contains(QStringLiteral("*.") + kind)) << kind;
    for (const sound::SoundFileFormat format : sound::writableSoundFormats()) {
        for (const QString& extension : sound::soundFormatExtensions(format)) {
            EXPECT_TRUE(patterns.contains("*." + extension)) << extension.toStdString();
        }
    }
    for (const QString& extension : sound::readableSoundExtensions()) {
        EXPECT_TRUE(patterns.removeOne("*." + extension)) << extension.toStdString();
    }
    EXPECT_TRUE(patterns.isEmpty()) << patterns.join(' ').toStdString();
    EXPECT_EQ(messages(), QStringList{"The document has been changed. Do you want to save the changes?"});
    EXPECT_EQ(top()->toPlainText().trimmed(), "CQ DE PARIS");
    EXPECT_TRUE(bottom()->toPlainText().startsWith("- . - .   - - . -       - . .   .       . - - ."));
    EXPECT_EQ(win().activePane(), bottom());
    EXPECT_TRUE(win().isDocumentChanged()) << "closing asks to save what only the recording held";
    EXPECT_TRUE(win().windowTitle().contains("Untitled"));
}

// Each says why, and the panes keep what they held.
TEST_F(RecordingTest, RecordingsWithoutMorseAndFilesThatAreNotSoundChangeNothingAndSayWhy) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "E");
    saveAs(folder.file("e.mrs"));
    ASSERT_FALSE(win().isDocumentChanged());
    struct Case {
        QString file;
        QString message;
    };
    const Case cases[] = {
        {soundFile("silence.wav", std::vector<float>(3 * 8000, 0.0f)), "The recording is silent: it holds no Morse code."},
        {soundFile("hum.flac", steadyTone(600, 4)),
         "The tone at 600 Hz in the recording is not keyed on and off: it holds no Morse code."},
        {soundFile("click.wav", std::vector<float>(100, 0.3f)), "The recording is too short to hold Morse code."},
        {soundFile("buried.wav", morseInNoise(QString("CQ DE PARIS ").repeated(4), -15, 0, 1e9)),
         "The tone at 700 Hz in the recording never stands clear of the noise: no readable Morse."},
        {folder.write("notes.wav", "CQ CQ\r\n"), "Error: " + folder.file("notes.wav") + " is not a sound file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        scripted.messages->shown.clear();
        openRecording(c.file);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith(c.message)) << messages().first().toStdString();
        EXPECT_EQ(top()->toPlainText(), "E");
        EXPECT_EQ(bottom()->toPlainText(), ".   ");
        EXPECT_FALSE(win().isDocumentChanged());
    }
}

// What can be read is read; where the tone does not stand clear of the noise, the status bar
// says so.
TEST_F(RecordingTest, AStretchWithoutReadableMorseIsToldAndTheRestIsRead) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const QString text = "CQ CQ DE PARIS PARIS PSE K " + QString("VVV ").repeated(10) + "NAME JOHN QTH LONDON K";
    openRecording(soundFile("qsb.wav", morseInNoise(text, -20, 14, 38)));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    const QString read = top()->toPlainText().simplified();
    EXPECT_TRUE(read.startsWith("CQ CQ DE PARIS PARIS PSE K")) << read.toStdString();
    EXPECT_TRUE(read.endsWith("QTH LONDON K")) << read.toStdString();
    EXPECT_TRUE(win().statusBar()->currentMessage().startsWith("No readable Morse at 1"))
        << win().statusBar()->currentMessage().toStdString();
}

TEST_F(RecordingTest, ReadingCanBeCancelledAndChangesNothing) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    // PARIS with its word gap is 50 units, at 20 WPM 60 ms each, so ten of them make about 30
    // seconds of sound.
    const QString path = soundOf("long.flac", QString("PARIS ").repeated(10));
    QString label;
    // The timer can fire only once events are processed, which happens while openRecording is at
    // work. Started after that call, it would find no dialog to cancel.
    QTimer::singleShot(0, &win(), [this, &label] {
        auto* progress = win().findChild<QProgressDialog*>();
        ASSERT_NE(progress, nullptr);
        label = progress->labelText();
        progress->cancel();
    });
    openRecording(path);
    // The label stays empty if the timer never met the dialog, so this also proves that the
    // cancelling took place.
    EXPECT_EQ(label, "Reading the Morse code of the recording...");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(top()->toPlainText(), "");
    EXPECT_EQ(bottom()->toPlainText(), "");
    EXPECT_EQ(win().findChild<QProgressDialog*>(), nullptr) << "the dialog is gone";
}

// The reasons a file cannot be read as a recording come in the interface language.
TEST_F(RecordingTest, FilesThatCannotBeReadAreToldInTheInterfaceLanguage) {
    ASSERT_TRUE(QFile::copy(QDir(testing_support::sourceDir()).filePath("data/ru.ini"), folder.file("ru.ini")));
    SettingsStore().write("Settings", "UIlanguage", "ru");
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const auto text = [this](const char* key, const QString& path, const char* section = "frmMain") {
        return ui::textOrEmpty(win(), key, section).replace('$', path);
    };
    const QString notSound = folder.write("notes.wav", "CQ CQ\r\n");
    const QString missing = folder.file("gone.wav");
    const QString error = text("Error", {}, "StartupSteps") + u' ';
    const std::pair<QString, QString> cases[] = {
        {notSound, error + text("RecordingNotSound", notSound) + ": "},
        {missing, error + text("FileNotFound", missing)},
        {folder.path(), error + text("FileIsFolder", folder.path())},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path.toStdString());
        scripted.messages->shown.clear();
        openRecording(path);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith(message)) << messages().first().toStdString();
        EXPECT_TRUE(message.contains(QRegularExpression(QStringLiteral("[а-яё]{4}")))) << "in Russian";
    }
}

// The text read from a recording is told to screen readers a line at a time, unless View >
// Announce New Text is off; the choice is kept for the next start.
TEST_F(RecordingTest, TheTextOfARecordingIsToldLineByLineUnlessMuted) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "OLD");
    scripted.messages->setNextAnswer(ui::MsgAnswer::No);
    const QString cq = soundOf("cq.wav", "CQ DE PARIS");
    QSignalSpy told(&ui::Announcements::instance(), &ui::Announcements::told);
    openRecording(cq);
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).value<QObject*>(), top()) << "of the text pane";
    EXPECT_EQ(told.at(0).at(1).toString(), "CQ DE PARIS");

    action("mnuAnnounce")->trigger();
    EXPECT_EQ(SettingsStore().read("options", "AnnounceText", "<none>"), "0");
    told.clear();
    scripted.messages->setNextAnswer(ui::MsgAnswer::No);
    openRecording(soundOf("de.wav", "DE RA3"));
    EXPECT_EQ(top()->toPlainText().trimmed(), "DE RA3");
    EXPECT_EQ(told.count(), 0) << "muted";

    window.reset();
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_FALSE(action("mnuAnnounce")->isChecked()) << "kept for the next start";
}
