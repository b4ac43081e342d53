// The manual key in the main window: its switch, keying with the mouse and the keyboard on the
// key's scripted clock, the paddles, the choices of the View menu, the speed box and the stored speed.
#include "HandOnTheKey.h"
#include "KeyingWindowTest.h"
#include "platform/ui/Announcement.h"
#include <QSignalSpy>

#include "keyer/KeyerSettingsKeys.h"
#include "mainwin/PanePair.h"
#include "keyer/FakeKeyDevices.h"
#include "keyer/inputs/KeyInputMenu.h"
#include "keyer/options/KeyerOptionsDialog.h"
#include "platform/settings/SettingsStore.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>

using window_keying::press;
using window_keying::release;
using window_keying::With;
using namespace std::chrono_literals;

namespace {

class KeyerTest : public KeyingWindowTest {
protected:
    QString readSetting(const QString& key) { return SettingsStore().read("options", key, "none"); }
};

const QString WordGap(7, u' ');

}  // namespace

// Keyed after Morse the user typed, a dot starts a word of its own.
TEST_F(KeyerTest, SwitchTurnsTheKeyOnAndOffAndOffEndsTheLetterUnderWay) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_FALSE(key()->isEnabled()) << "off at start-up";
    switchKeyOn(12);
    typeInto(bottom(), ". -");
    press(key(), With::MouseLeft);
    release(key(), With::MouseLeft);
    EXPECT_EQ(bottom()->toPlainText(), ". -" + WordGap + ".");
    EXPECT_TRUE(keyClock->wakePending()) << "waiting to end the letter";

    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    EXPECT_FALSE(key()->isEnabled());
    EXPECT_FALSE(keyClock->wakePending());
    EXPECT_EQ(bottom()->toPlainText(), ". -" + WordGap + ".   ") << "the letter ended, and no word gap follows";
    EXPECT_EQ(top()->toPlainText(), "A E");
}

// Keyed with the mouse, "N" goes into the Morse pane, lower or upper, in its form of Morse, while
// the text pane has the focus; the key's button shows the element while it is held; a resting key
// ends the word once and then writes nothing more.
TEST_F(KeyerTest, KeyWritesIntoTheMorsePaneWhicheverPaneHasTheFocus) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    switchKeyOn(12);  // a dot of 100 ms
    struct Case {
        const char* what;
        bool reversed, compact;
        QString keyed;
    };
    const Case cases[] = {
        {"Morse in the lower pane", false, false, "- ." + WordGap},
        {"Morse in the upper pane", true, false, "- ." + WordGap},
        {"compact Morse", false, true, "-. / "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool reversed = c.reversed;
        if (widget<QToolButton>("chkRevert")->isChecked() != reversed) widget<QToolButton>("chkRevert")->click();
        if (action("mnuCompactMorse")->isChecked() != c.compact) action("mnuCompactMorse")->trigger();
        ui::TextPane* morse = reversed ? top() : bottom();
        ui::TextPane* text = reversed ? bottom() : top();
        text->clear();
        morse->clear();
        clickInto(text);
        QSignalSpy told(&ui::Announcements::instance(), &ui::Announcements::told);

        press(key(), With::MouseLeft);
        EXPECT_TRUE(key()->isChecked()) << "drawn pressed";
        EXPECT_EQ(key()->text(), ".");
        waitMs(300);
        EXPECT_EQ(key()->text(), "-") << "a dash once held two dots";
        release(key(), With::MouseLeft);
        EXPECT_FALSE(key()->isChecked());
        EXPECT_EQ(key()->text(), ".-");
        waitMs(100);
        press(key(), With::MouseLeft);
        waitMs(80);
        release(key(), With::MouseLeft);
        waitMs(800);  // the word ends five dots after the last mark

        EXPECT_EQ(morse->toPlainText(), c.keyed);
        EXPECT_EQ(text->toPlainText().trimmed(), "N");
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told.at(0).at(1).toString(), "N");
        EXPECT_EQ(told.at(0).at(0).value<QObject*>(), text);
        EXPECT_EQ(win().activePane(), morse) << "the pass reads the Morse";
        EXPECT_FALSE(keyClock->wakePending()) << "nothing more is due";
        waitMs(300);
        EXPECT_EQ(morse->toPlainText(), c.keyed);
    }
}

// With the text pane active, a keyed word goes into the Morse pane and its letters into the text
// pane edit by edit: the pass that reads the Morse was made ready when the key was switched on,
// and kept up to date while the user typed, so no element waits for the whole text to be
// converted again; what the key wrote reads as the whole pass reads it.
TEST_F(KeyerTest, AKeyedWordReachesTheTextPaneWithoutAWholePass) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "e e");
    switchKeyOn(12);
    clickInto(top());
    QSignalSpy wholePasses(&panes(), &PanePair::convertedWhole);
    auto keyN = [this] {
        press(key(), With::MouseLeft);
        waitMs(300);
        release(key(), With::MouseLeft);
        waitMs(100);
        press(key(), With::MouseLeft);
        waitMs(80);
        release(key(), With::MouseLeft);
        waitMs(800);
    };

    keyN();
    EXPECT_TRUE(bottom()->toPlainText().endsWith("- ." + WordGap));
    EXPECT_TRUE(top()->toPlainText().startsWith("E E") && top()->toPlainText().trimmed().endsWith("N"))
        << top()->toPlainText().toStdString();
    EXPECT_EQ(win().activePane(), bottom());
    EXPECT_EQ(wholePasses.count(), 0);

    clickInto(top());
    top()->moveCursor(QTextCursor::End);
    QTest::keyClicks(top(), " t");
    const int typed = int(wholePasses.count());  // the text pane, active again, is read anew once
    keyN();
    EXPECT_EQ(wholePasses.count(), typed) << "keyed after typing";
    const QString letters = top()->toPlainText();
    EXPECT_TRUE(letters.trimmed().endsWith("TN")) << letters.toStdString();  // keyed on after the letter gap

    for (int twice = 0; twice < 2; ++twice) action("mnuProsigns")->trigger();
    EXPECT_EQ(wholePasses.count(), typed + 2) << "a changed choice converts the whole text";
    EXPECT_EQ(top()->toPlainText(), letters) << "as the whole pass reads the Morse";
}

// Space keys the straight key (its repeats do not restart the mark); other keys do what they do
// anywhere: a letter types nothing, a shortcut runs its command, Tab moves the focus on.
TEST_F(KeyerTest, OnlyTheChosenKeyKeysAndTheOtherKeysWorkAsAnywhere) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    switchKeyOn(12);
    key()->setFocus();
    ASSERT_TRUE(key()->hasFocus());

    QTest::keyPress(key(), Qt::Key_Space);
    waitMs(100);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(key(), &repeatRelease);
    QApplication::sendEvent(key(), &repeatPress);
    waitMs(200);
    QTest::keyRelease(key(), Qt::Key_Space);
    EXPECT_EQ(bottom()->toPlainText(), "-");
    EXPECT_FALSE(key()->isChecked()) << "Space does not toggle the button";

    QTest::keyClick(key(), Qt::Key_E);
    EXPECT_EQ(bottom()->toPlainText(), "-");
    EXPECT_EQ(top()->toPlainText(), "T");
    ASSERT_TRUE(action("mnuProsigns")->isChecked());
    QTest::keyClick(key(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_FALSE(action("mnuProsigns")->isChecked()) << "Ctrl+U with the focus on the key";
    QTest::keyClick(key(), Qt::Key_Tab);
    EXPECT_FALSE(key()->hasFocus());
}

// Both paddles squeezed for seven dots and let go: mode A ends with the element under way, mode B
// sends one more. The mouse buttons and the Ctrl keys are the same paddles.
TEST_F(KeyerTest, SqueezedPaddlesAlternateInTheChosenIambicMode) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    switchKeyOn(10);  // a dot of 120 ms
    action("mnuKeyPaddles")->trigger();
    struct Case {
        const char* mode;
        With dot, dash;
        QString morse;
    };
    const Case cases[] = {
        {"mnuIambicA", With::MouseLeft, With::MouseRight, ". - ." + WordGap},
        {"mnuIambicB", With::LeftCtrl, With::RightCtrl, ". - . -" + WordGap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        action(c.mode)->trigger();
        bottom()->clear();
        key()->setFocus();
        press(key(), c.dot);
        press(key(), c.dash);
        waitMs(7 * 120);
        release(key(), c.dot);
        release(key(), c.dash);
        waitMs(12 * 120);
        EXPECT_EQ(bottom()->toPlainText(), c.morse);
    }
}

TEST_F(KeyerTest, KeyerChoicesAreStoredAndReadAtStartUp) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_TRUE(action("mnuKeyStraight")->isChecked());
    EXPECT_TRUE(action("mnuIambicA")->isChecked());
    EXPECT_TRUE(action("mnuFollowSpeed")->isChecked());
    EXPECT_FALSE(action("mnuIambicA")->isEnabled()) << "the modes are the paddles'";

    action("mnuFollowSpeed")->trigger();
    action("mnuKeyPaddles")->trigger();
    action("mnuIambicB")->trigger();
    EXPECT_FALSE(action("mnuFollowSpeed")->isEnabled()) << "the paddles send at the set speed";
    EXPECT_EQ(readSetting(keyer::settingskeys::KeyInput), "paddles");
    EXPECT_EQ(readSetting(keyer::settingskeys::IambicMode), "B");
    EXPECT_EQ(readSetting(keyer::settingskeys::FollowSpeed), "0");

    window.reset();
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_TRUE(action("mnuKeyPaddles")->isChecked());
    EXPECT_TRUE(action("mnuIambicB")->isChecked());
    EXPECT_TRUE(action("mnuIambicB")->isEnabled());
    EXPECT_FALSE(action("mnuFollowSpeed")->isChecked());
    EXPECT_EQ(keyPanel().keyer().input(), keyer::KeyInput::Paddles);
    EXPECT_EQ(keyPanel().keyer().iambicMode(), keyer::IambicMode::B);
    EXPECT_FALSE(keyPanel().keyer().speedFollowing());
}

// The other modes from the menu and the options dialog: what the dialog stores the keyer uses at
// once (the left mouse button dashes once the paddles are swapped), and a mode chosen later in the
// menu keeps the dialog's options.
TEST_F(KeyerTest, KeyerOptionsAreStoredAndTheKeyUsesThemAtOnce) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    switchKeyOn(10);  // a dot of 120 ms
    action("mnuKeyPaddles")->trigger();
    action("mnuBugKey")->trigger();
    EXPECT_EQ(readSetting(keyer::settingskeys::IambicMode), "Bug");
    EXPECT_EQ(keyPanel().keyer().iambicMode(), keyer::IambicMode::Bug);

    ModalScript modals;
    modals.when<KeyerOptionsDialog>([](KeyerOptionsDialog& dialog) {
        EXPECT_EQ(dialog.cboMode->currentData().toInt(), int(keyer::IambicMode::Bug)) << "shows what is stored";
        dialog.cboMode->setCurrentIndex(dialog.cboMode->findData(int(keyer::IambicMode::Ultimatic)));
        dialog.chkSwapPaddles->setChecked(true);
        dialog.chkDashMemory->setChecked(false);
        dialog.spnWeight->setValue(60);
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    });
    action("mnuKeyerOptions")->trigger();
    EXPECT_TRUE(action("mnuUltimatic")->isChecked());
    EXPECT_EQ(readSetting(keyer::settingskeys::IambicMode), "Ultimatic");
    EXPECT_EQ(readSetting(keyer::settingskeys::SwapPaddles), "1");
    EXPECT_EQ(readSetting(keyer::settingskeys::DashMemory), "0");
    EXPECT_EQ(readSetting(keyer::settingskeys::KeyerWeight), "60");
    EXPECT_TRUE(keyPanel().keyer().paddlesSwapped());
    EXPECT_EQ(keyPanel().keyer().weight(), 60);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "back from the dialog";
    bottom()->clear();
    key()->setFocus();
    press(key(), With::MouseLeft);
    waitMs(200);
    release(key(), With::MouseLeft);
    waitMs(12 * 120);
    EXPECT_EQ(bottom()->toPlainText(), "-" + WordGap) << "the left paddle dashes";

    action("mnuIambicB")->trigger();
    EXPECT_EQ(readSetting(keyer::settingskeys::SwapPaddles), "1");
    EXPECT_EQ(readSetting(keyer::settingskeys::KeyerWeight), "60");
    window.reset();
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_TRUE(action("mnuIambicB")->isChecked());
    EXPECT_TRUE(keyPanel().keyer().paddlesSwapped());
    EXPECT_FALSE(keyPanel().keyer().memory(keyer::Paddle::Dash));
}

// A key outside the window keys while the key is on, with the focus in a pane, and not while it
// is off.
TEST_F(KeyerTest, AnOutsideKeyKeysWhateverHasTheFocus) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    auto* keyInputs = window->findChild<keyer::KeyInputMenu*>();
    ASSERT_NE(keyInputs, nullptr);
    EXPECT_TRUE(action("mnuKeyInputWindow")->isChecked()) << "the keyboard and the mouse at the first start";
    switchKeyOn(12);  // a dot of 100 ms
    clickInto(top());
    emit keyInputs->contact(keyer::KeyContact::StraightKey, true);
    waitMs(300);
    emit keyInputs->contact(keyer::KeyContact::StraightKey, false);
    waitMs(1000);
    EXPECT_EQ(bottom()->toPlainText(), "-" + WordGap);
    EXPECT_EQ(top()->toPlainText(), "T ");
    EXPECT_TRUE(top()->hasFocus());

    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    emit keyInputs->contact(keyer::KeyContact::StraightKey, true);
    waitMs(300);
    emit keyInputs->contact(keyer::KeyContact::StraightKey, false);
    waitMs(1000);
    EXPECT_EQ(bottom()->toPlainText(), "-" + WordGap) << "the key is off";
}

// A key of the user's own for each paddle keys it on the key, and is picked and stored from
// Key Input.
TEST_F(KeyerTest, PaddlesAnswerKeysOfTheUsersChoice) {
    SettingsStore().write("options", "DotPaddleKey", "Z");
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ModalScript modals;
    modals.when<QDialog>([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_F9); });
    action("mnuDashPaddleKey")->trigger();
    EXPECT_EQ(readSetting("DashPaddleKey"), "F9");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "back from the dialog";

    switchKeyOn(12);  // a dot of 100 ms
    action("mnuKeyPaddles")->trigger();
    key()->setFocus();
    bottom()->clear();
    QTest::keyPress(key(), Qt::Key_Z);
    waitMs(150);
    QTest::keyRelease(key(), Qt::Key_Z);
    waitMs(400);
    QTest::keyPress(key(), Qt::Key_F9);
    waitMs(150);
    QTest::keyRelease(key(), Qt::Key_F9);
    waitMs(1000);
    EXPECT_EQ(bottom()->toPlainText(), ".   -" + WordGap);
}

// Key Input > Serial Port opens the stored port; unplugged, it is told and the keyboard and the
// mouse are the key input again, as stored. A port that cannot be opened is told the same way.
TEST_F(KeyerTest, ASerialKeyThatGoesAwayIsToldAndTheWindowKeysAgain) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    SettingsStore().write("options", "SerialKeyPort", "/dev/ttyUSB3");
    auto lines = std::make_shared<keying_test::FakeLineState>();
    QMenu menu;
    keyer::KeyInputMenu keyInputs(win(), &menu, [this] { return keyClock->now(); },
                               std::make_unique<keyer::KeyInputs>(std::make_unique<keying_test::FakeModemLines>(lines),
                                                                  std::make_unique<keying_test::FakeMidiInput>(
                                                                      std::make_shared<keying_test::FakeMidiState>())));
    std::vector<bool> keyed;
    QObject::connect(&keyInputs, &keyer::KeyInputMenu::contact, [&](keyer::KeyContact, bool down) { keyed.push_back(down); });
    auto* serial = menu.findChild<QAction*>("mnuKeyInputSerial");
    serial->trigger();
    EXPECT_EQ(lines->openedPort, "/dev/ttyUSB3");
    EXPECT_EQ(readSetting("KeyDevice"), "serial");
    EXPECT_TRUE(serial->isChecked());

    keyInputs.inputs().pollSerial();
    lines->levels.cts = true;
    keyInputs.inputs().pollSerial();
    lines->present = false;
    keyInputs.inputs().pollSerial();
    EXPECT_EQ(keyed, (std::vector<bool>{true, true, false, false})) << "straight key and dash paddle, down and up";
    EXPECT_EQ(messages(), QStringList{"The serial port /dev/ttyUSB3 of the key has gone. The keyboard and the mouse key."});
    EXPECT_TRUE(menu.findChild<QAction*>("mnuKeyInputWindow")->isChecked());
    EXPECT_EQ(readSetting("KeyDevice"), "window");

    lines->present = true;
    lines->refusal = "No such file or directory";
    serial->trigger();
    EXPECT_EQ(messages().last(),
              "The serial port /dev/ttyUSB3 cannot be opened for the key: No such file or directory The keyboard and the mouse key.");
    EXPECT_TRUE(menu.findChild<QAction*>("mnuKeyInputWindow")->isChecked());
    EXPECT_EQ(readSetting("KeyDevice"), "window");
}

// Keying out is off at the first start, and its indicator hidden in the menu bar's corner; on, the
// indicator says where it keys, the key's moves key DTR after the lead time and the push-to-talk
// line around them; unplugged, it is told and off.
TEST_F(KeyerTest, KeyingTheTransmitterIsToldWhileItIsOn) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_FALSE(action("mnuKeyOut")->isChecked());
    auto* shown = widget<QLabel>("lblKeyOut");
    EXPECT_EQ(win().menuBar()->cornerWidget(Qt::TopRightCorner), shown);
    EXPECT_FALSE(shown->isVisible());

    SettingsStore store;
    store.write("options", "KeyOutPort", "/dev/ttyUSB5");
    store.write("options", "KeyOutPtt", "RTS");
    store.write("options", "KeyOutLeadMs", "20");
    store.write("options", "KeyOutTailMs", "100");
    auto lines = std::make_shared<keying_test::FakeLineState>();
    QMenu menu;
    keyer::KeyInputMenu keyInputs(win(), &menu, [this] { return keyClock->now(); },
                               std::make_unique<keyer::KeyInputs>(
                                   std::make_unique<keying_test::FakeModemLines>(std::make_shared<keying_test::FakeLineState>()),
                                   std::make_unique<keying_test::FakeMidiInput>(std::make_shared<keying_test::FakeMidiState>())),
                               std::make_unique<keying_test::FakeModemLines>(lines));
    QLabel* indicator = keyInputs.keyingOutIndicator();
    indicator->setParent(window.get());
    menu.findChild<QAction*>("mnuKeyOut")->trigger();
    EXPECT_EQ(lines->openedPort, "/dev/ttyUSB5");
    EXPECT_EQ(readSetting("KeyOut"), "1");
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_EQ(indicator->text(), "Keying the transmitter: /dev/ttyUSB5, DTR");

    lines->outputs.clear();
    auto keyFor = [&](double downMs, double upMs) {
        keyInputs.keyTransmitter(true);
        waitMs(downMs);
        keyInputs.keyingOutDue();
        keyInputs.keyTransmitter(false);
        waitMs(upMs);
        keyInputs.keyingOutDue();
    };
    keyFor(60, 60);  // DTR up at 80 ms
    waitMs(90);      // the tail's end at 180 ms
    keyInputs.keyingOutDue();
    EXPECT_EQ(lines->outputs, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}, {false, true}, {false, false}}))
        << "RTS on, DTR on after the lead, DTR off, RTS off after the tail";

    lines->outputs.clear();
    lines->present = false;
    keyFor(60, 0);
    EXPECT_EQ(messages().last(), "The serial port /dev/ttyUSB5 that keys the transmitter has gone: keying the transmitter is off.");
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_FALSE(menu.findChild<QAction*>("mnuKeyOut")->isChecked());
    EXPECT_EQ(readSetting("KeyOut"), "0");
}

// What is played keys the transmitter at the marks' own times; paused, the key comes up and the
// marks wait; stopped, nothing more is keyed.
TEST_F(KeyerTest, PlayedMarksKeyTheTransmitterAndWaitWhilePaused) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    SettingsStore store;
    store.write("options", "KeyOutPort", "/dev/ttyUSB5");
    store.write("options", "KeyOutTailMs", "0");
    store.write("options", "KeyOut", "1");
    auto lines = std::make_shared<keying_test::FakeLineState>();
    QMenu menu;
    keyer::KeyInputMenu keyInputs(win(), &menu, [this] { return keyClock->now(); },
                               std::make_unique<keyer::KeyInputs>(
                                   std::make_unique<keying_test::FakeModemLines>(std::make_shared<keying_test::FakeLineState>()),
                                   std::make_unique<keying_test::FakeMidiInput>(std::make_shared<keying_test::FakeMidiState>())),
                               std::make_unique<keying_test::FakeModemLines>(lines));
    ASSERT_TRUE(menu.findChild<QAction*>("mnuKeyOut")->isChecked());
    std::vector<keyer::KeyTransition> marks = {{0ms, true}, {60ms, false}, {120ms, true}, {300ms, false}, {480ms, true}, {540ms, false}};
    std::size_t taken = 0;
    keyInputs.keyOutPlaying([&]() -> std::optional<keyer::KeyTransition> {
        if (taken == marks.size()) return std::nullopt;
        return marks[taken++];
    });
    auto dtrAfter = [&](double ms) {
        waitMs(ms);
        keyInputs.keyingOutDue();
        return lines->outputs.back().first;
    };
    EXPECT_TRUE(lines->outputs.back().first) << "the first mark at once";
    EXPECT_FALSE(dtrAfter(70));
    EXPECT_TRUE(dtrAfter(60));   // 130 ms: the dash
    keyInputs.keyOutPaused(true);   // paused at 130 ms
    EXPECT_FALSE(lines->outputs.back().first) << "up while paused";
    EXPECT_FALSE(dtrAfter(1000));
    keyInputs.keyOutPaused(false);  // the dash's end and the last dot come 1000 ms later
    EXPECT_FALSE(dtrAfter(300));  // 1430 ms: after the dash
    EXPECT_TRUE(dtrAfter(60));    // 1490 ms: the dot of 1480 to 1540
    keyInputs.keyOutStopped();
    EXPECT_FALSE(lines->outputs.back().first);
    EXPECT_FALSE(dtrAfter(1000));
    EXPECT_FALSE(keyInputs.keyingOutPlaying());
}

// "PARIS" keyed at 20 WPM with the speed box at 15: with following on the box ends near 20 (and
// so does the stored speed), with it off the box keeps 15; the word reads right either way.
TEST_F(KeyerTest, FollowedSpeedIsShownInTheSpeedBoxAndStored) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const QString paris = keying_test::ShippedMorse("International.dic").toMorse("PARIS");
    for (const bool following : {true, false}) {
        SCOPED_TRACE(following ? "following" : "not following");
        if (action("mnuFollowSpeed")->isChecked() != following) action("mnuFollowSpeed")->trigger();
        if (!key()->isEnabled()) switchKeyOn(15);
        widget<QLineEdit>("txtWPM")->setText("15");
        bottom()->clear();
        window_keying::keyOnClock(key(), window_keying::handKeying(paris, 20, 0.05, 3), With::MouseLeft, *keyClock);
        waitMs(600);
        EXPECT_EQ(top()->toPlainText().trimmed(), "PARIS");
        const int shown = widget<QLineEdit>("txtWPM")->text().toInt();
        if (following) {
            EXPECT_NEAR(shown, 20, 2);
        } else {
            EXPECT_EQ(shown, 15);
        }
        EXPECT_EQ(readSetting("WPM"), QString::number(shown));
    }
}

// With the key on, every element it writes runs a pass: a missing dictionary is reported once,
// and again only after the choice or the key has changed.
TEST_F(MainWindowTest, AMissingDictionaryIsReportedOnceWhileKeying) {
    storeList({{folder.file("gone.dic"), "Gone"}, {folder.file("gone too.dic"), "Gone too"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QToolButton* key = widget<QToolButton>("Key");
    auto keyDots = [this, key] {
        for (int i = 0; i < 3; ++i) {
            press(key, With::MouseLeft);
            keyClock->runForMs(20);
            release(key, With::MouseLeft);
            keyClock->runForMs(40);
        }
    };
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    keyDots();
    EXPECT_EQ(messages(), QStringList{"The dictionary file is not found."});
    EXPECT_EQ(bottom()->toPlainText(), ". . .") << "the key goes on after the message";

    QComboBox* selector = widget<QComboBox>("cmbDic");
    selector->setCurrentIndex(1);
    Q_EMIT selector->activated(1);
    keyDots();
    EXPECT_EQ(messages().size(), 2) << "another choice is reported again, once";

    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    keyDots();
    EXPECT_EQ(messages().size(), 3) << "and so is the key switched off and on";
}

TEST_F(MainWindowTest, SpeedBoxSetsTheKeyersSpeedTheScrollBarAndTheStoredSpeed) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_DOUBLE_EQ(keyPanel().keyer().speed(), 5) << "set at start-up from the default speed";
    struct Case {
        const char* text;
        double speed;
        int scroll;
        const char* stored;
    };
    const Case cases[] = {
        {"10", 10, 10, "10"},
        {"16", 16, 16, "16"},
        {"32", 32, 32, "32"},
        {"500", 300, 32, "500"},  // beyond the scroll bar: it stays; the keyer keys at its fastest
        {"abc", 300, 32, "500"},  // not a number: nothing changes
        {"0", 300, 32, "0"},      // stored, the speed stays
        {"300", 300, 300, "300"},
        {"99", 99, 99, "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        widget<QLineEdit>("txtWPM")->setText(c.text);
        EXPECT_NEAR(keyPanel().keyer().speed(), c.speed, 1e-9);
        EXPECT_EQ(keyPanel().scrollSpeed(), c.scroll);
        EXPECT_EQ(SettingsStore().read("options", "WPM", "none"), c.stored);
    }
}

TEST_F(MainWindowTest, EditingInsideTheSpeedBoxKeepsTheCaretWhereTheUserTypes) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QLineEdit* box = widget<QLineEdit>("txtWPM");
    box->setText("15");
    box->setFocus();
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_2);
    EXPECT_EQ(box->text(), "125");
    EXPECT_EQ(box->cursorPosition(), 2);
}

// Typed as a user would: "12" counts when the box is left or Enter is pressed, and is not keyed,
// scrolled to or stored as 1 on the way.
TEST_F(MainWindowTest, ASpeedTypedIntoTheBoxCountsWhenTheBoxIsLeft) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QLineEdit* box = widget<QLineEdit>("txtWPM");
    for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
        const QString typed = leave == Qt::Key_Tab ? QStringLiteral("12") : QStringLiteral("17");
        SCOPED_TRACE(typed.toStdString());
        const double before = keyPanel().keyer().speed();
        const QString stored = SettingsStore().read("options", "WPM", "none");
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);
        EXPECT_DOUBLE_EQ(keyPanel().keyer().speed(), before);
        EXPECT_EQ(SettingsStore().read("options", "WPM", "none"), stored);
        QTest::keyClick(box, leave);
        EXPECT_DOUBLE_EQ(keyPanel().keyer().speed(), typed.toDouble());
        EXPECT_EQ(keyPanel().scrollSpeed(), typed.toInt());
        EXPECT_EQ(SettingsStore().read("options", "WPM", "none"), typed);
    }
}

TEST_F(MainWindowTest, UpperArrowOfTheScrollBarRaisesTheSpeed) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_EQ(keyPanel().scrollSpeed(), 5);
    QTest::mouseClick(widget<QScrollBar>("sbWPM"), Qt::LeftButton, {}, QPoint(widget<QScrollBar>("sbWPM")->width() / 2, 2));
    EXPECT_EQ(widget<QLineEdit>("txtWPM")->text(), "6");
    EXPECT_DOUBLE_EQ(keyPanel().keyer().speed(), 6);
}

TEST_F(MainWindowTest, StoredSpeedIsReadAtStartUp) {
    SettingsStore().write("options", "WPM", "20");
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_EQ(widget<QLineEdit>("txtWPM")->text(), "20");
    EXPECT_DOUBLE_EQ(keyPanel().keyer().speed(), 20);
    EXPECT_FALSE(widget<QToolButton>("Key")->isEnabled()) << "the key starts switched off";
    EXPECT_FALSE(keyClock->wakePending());
}

// From a fresh start (the box at its default speed) the keyboard alone: Ctrl+K switches the key
// on and gives it the focus, and Space keyed at 20 WPM gives the text (the first marks, read at
// the box's speed, are written again once the key has found the hand's); no message box comes
// up, and Ctrl+K from the key switches it off.
TEST_F(KeyerTest, CtrlKAndSpaceKeyFromAFreshStart) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    clickInto(top());
    ASSERT_EQ(widget<QLineEdit>("txtWPM")->text(), "5");
    QTest::keyClick(top(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(key()->isEnabled());
    ASSERT_TRUE(key()->hasFocus());
    EXPECT_TRUE(action("mnuKeyOn")->isChecked());

    const QString text = "VVV PARIS PARIS";
    const QString morse = keying_test::ShippedMorse("International.dic").toMorse(text);
    window_keying::keyOnClock(key(), window_keying::handKeying(morse, 20, 0.1, 5), With::SpaceBar, *keyClock);
    waitMs(1000);
    EXPECT_EQ(top()->toPlainText().trimmed(), text);
    EXPECT_EQ(bottom()->toPlainText().trimmed(), morse.trimmed());
    EXPECT_NEAR(widget<QLineEdit>("txtWPM")->text().toInt(), 20, 3);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();

    const QString keyed = bottom()->toPlainText();
    QTest::keyClick(key(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(key()->isEnabled());
    EXPECT_FALSE(action("mnuKeyOn")->isChecked());
    EXPECT_EQ(bottom()->toPlainText(), keyed) << "the Ctrl of Ctrl+K keys nothing";
}

// Morse the user types after the first keyed marks is theirs: the marks before it are not written
// again once the key has found the hand's speed.
TEST_F(KeyerTest, FirstMarksAreNotWrittenAgainOnceTheUserHasEditedAfterThem) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    switchKeyOn(5);  // a dot of 240 ms; the hand keys "C" with dots of 60 ms
    auto mark = [this](double ms) {
        press(key(), With::MouseLeft);
        waitMs(ms);
        release(key(), With::MouseLeft);
        waitMs(60);
    };
    mark(180);
    mark(60);
    ASSERT_EQ(bottom()->toPlainText(), ". .");
    bottom()->setFocus();
    bottom()->moveCursor(QTextCursor::End);
    QTest::keyClicks(bottom(), "   -");
    mark(180);
    EXPECT_EQ(bottom()->toPlainText(), ". .   - .") << "the user's text kept, and the key goes on after it";
}

// Tab and Shift+Tab leave a pane and come back, and type no tab.
TEST_F(KeyerTest, TabLeavesThePanesAndTypesNothing) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    for (ui::TextPane* pane : {top(), bottom()}) {
        SCOPED_TRACE(pane->objectName().toStdString());
        clickInto(pane);
        const QString before = pane->toPlainText();
        QTest::keyClick(pane, Qt::Key_Tab);
        EXPECT_FALSE(pane->hasFocus());
        EXPECT_EQ(pane->toPlainText(), before);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(pane->hasFocus());
        EXPECT_EQ(pane->toPlainText(), before);
    }
}

// The straight key answers Space, either Ctrl key (as USB key adapters send them) and a key the
// user picks in View > Manual Key, which is stored; a Ctrl key that starts a shortcut keys nothing.
TEST_F(KeyerTest, StraightKeyAnswersTheCtrlKeysAndAKeyOfTheUsersChoice) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ModalScript modals;
    modals.when<QDialog>([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_F12); });
    action("mnuKeyPick")->trigger();
    EXPECT_EQ(readSetting(keyer::settingskeys::StraightKeyKey), "F12");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "back from the dialog";

    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "as picked");
        if (restarted) {
            window.reset();
            ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        }
        switchKeyOn(12);  // a dot of 100 ms
        key()->setFocus();
        bottom()->clear();
        for (const With with : {With::LeftCtrl, With::RightCtrl, With::SpaceBar}) {
            press(key(), with);
            waitMs(300);
            release(key(), with);
            waitMs(100);
        }
        QTest::keyPress(key(), Qt::Key_F12);
        waitMs(100);
        QTest::keyRelease(key(), Qt::Key_F12);
        waitMs(1000);
        EXPECT_EQ(bottom()->toPlainText(), "- - - ." + WordGap);

        const bool prosigns = action("mnuProsigns")->isChecked();
        QTest::keyClick(key(), Qt::Key_U, Qt::ControlModifier);
        EXPECT_NE(action("mnuProsigns")->isChecked(), prosigns);
        waitMs(1000);
        EXPECT_EQ(bottom()->toPlainText(), "- - - ." + WordGap) << "Ctrl+U keyed nothing";
        QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    }

    modals.when<QDialog>([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    action("mnuKeyPick")->trigger();
    EXPECT_EQ(readSetting(keyer::settingskeys::StraightKeyKey), "F12") << "Escape changes nothing";
    modals.when<QDialog>([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Backspace); });
    action("mnuKeyPick")->trigger();
    EXPECT_EQ(readSetting(keyer::settingskeys::StraightKeyKey), "") << "Backspace: no key of the user's own";
    EXPECT_EQ(modals.unused(), 0);
}
