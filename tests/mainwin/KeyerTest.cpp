#include "MainWindowFixture.h"

#include "platform/settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A keyer switched on with the lower pane active, on a dictionary that leaves Morse alone.
class KeyerTest : public MainWindowTest {
protected:
    void startKeyer() {
        storeList({{writeDictionary("none.dic", "\r\n\r\n"), "Nothing"}});
        ASSERT_EQ(start(), frmMain::StartOutcome::Show);
        win().txtBottom->setFocus();
        QTest::mouseClick(win().chkEnableKey, Qt::LeftButton);
        ASSERT_TRUE(win().Key->isEnabled());
        ASSERT_TRUE(win().tmrUnderstand->isActive());
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) win().KeyerTick();
    }
    QString keyed() const { return window->txtBottom->toPlainText(); }
};

}  // namespace

TEST_F(KeyerTest, PressLengthsGiveDotsAndDashesAndKeyUpGivesSpaces) {
    startKeyer();
    struct Case {
        int ticksHeld;
        const char* typed;
    };
    for (const Case c : {Case{0, "."}, Case{2, "."}, Case{3, "-"}, Case{5, "---"}}) {
        SCOPED_TRACE(c.ticksHeld);
        win().txtBottom->clear();
        QTest::mousePress(win().Key, Qt::LeftButton);
        EXPECT_TRUE(win().Key->isChecked()) << "drawn pressed";
        ticks(c.ticksHeld);
        QTest::mouseRelease(win().Key, Qt::LeftButton);
        EXPECT_FALSE(win().Key->isChecked());
        EXPECT_EQ(keyed(), c.typed);
        EXPECT_EQ(win().Key->text(), win().GetUiStr("cmdkey", "frmMain"));
    }
    win().txtBottom->clear();
    ticks(3);
    EXPECT_EQ(keyed(), "   ") << "a space for every tick with the key up";
    EXPECT_EQ(win().txtTop->toPlainText(), "   ") << "and each one converted";
}

TEST_F(KeyerTest, CaptionShowsTheElementWhileHeld) {
    startKeyer();
    QTest::mousePress(win().Key, Qt::LeftButton);
    ticks(2);
    EXPECT_EQ(win().Key->text(), ".");
    ticks(1);
    EXPECT_EQ(win().Key->text(), "-");
    QTest::mouseRelease(win().Key, Qt::LeftButton);
}

TEST_F(KeyerTest, KeyboardKeyHeldOnTheKeyActsLikeTheMouseButton) {
    startKeyer();
    win().Key->setFocus();
    win().txtBottom->clear();
    QTest::keyPress(win().Key, Qt::Key_Space);
    ticks(1);
    // The keyboard repeats a held key; the repeats do not restart the element.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(win().Key, &repeatRelease);
    QApplication::sendEvent(win().Key, &repeatPress);
    ticks(2);
    QTest::keyRelease(win().Key, Qt::Key_Space);
    EXPECT_EQ(keyed(), "-");
    EXPECT_EQ(win().ActiveBox, win().txtBottom) << "keying types into the pane that last had the focus";
}

TEST_F(KeyerTest, SwitchingOffStopsTheTicks) {
    startKeyer();
    QTest::mouseClick(win().chkEnableKey, Qt::LeftButton);
    EXPECT_FALSE(win().Key->isEnabled());
    EXPECT_FALSE(win().tmrUnderstand->isActive());
}

TEST_F(MainWindowTest, SpeedBoxSetsDotTimeScrollBarAndStoredSpeed) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    ASSERT_EQ(win().DotTime, 240) << "set at start-up from the default speed";
    struct Case {
        const char* text;
        int dotTime;
        int scroll;
        const char* stored;
    };
    const Case cases[] = {
        {"10", 120, 10, "10"},
        {"16", 75, 16, "16"},
        {"32", 38, 32, "32"},
        {"500", 2, 32, "500"},   // beyond the scroll bar: it stays
        {"abc", 2, 32, "500"},   // not a number: nothing changes
        {"0", 2, 32, "0"},       // stored, the dot length stays
        {"300", 4, 300, "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        win().txtWPM->setText(c.text);
        EXPECT_EQ(win().DotTime, c.dotTime);
        EXPECT_EQ(win().tmrUnderstand->interval(), c.dotTime);
        EXPECT_EQ(win().scrollSpeed(), c.scroll);
        EXPECT_EQ(SettingsStore().read("options", "WPM", "none"), c.stored);
    }
}

TEST_F(MainWindowTest, UpperArrowOfTheScrollBarRaisesTheSpeed) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    ASSERT_EQ(win().scrollSpeed(), 5);
    QTest::mouseClick(win().sbWPM, Qt::LeftButton, {}, QPoint(win().sbWPM->width() / 2, 2));
    EXPECT_EQ(win().txtWPM->text(), "6");
    EXPECT_EQ(win().DotTime, 200);
}

TEST_F(MainWindowTest, StoredSpeedIsReadAtStartUp) {
    SettingsStore().write("options", "WPM", "20");
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    EXPECT_EQ(win().txtWPM->text(), "20");
    EXPECT_EQ(win().DotTime, 60);
    EXPECT_FALSE(win().tmrUnderstand->isActive()) << "the keyer starts switched off";
}

TEST_F(KeyerTest, WordKeyedAtAnEvenRhythmDecodesWithTheDefaultDictionary) {
    const QString data = QDir(testing_support::sourceDir()).filePath("data");
    for (const char* name : {"RuEnT.dic", "pros.dic"}) {
        QFile::remove(folder.file(name));
        ASSERT_TRUE(QFile::copy(QDir(data).filePath(name), folder.file(name)));
    }
    storeList({{folder.file("RuEnT.dic"), "Русско-латинский словарь"}});
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    win().txtBottom->setFocus();
    QTest::mouseClick(win().chkEnableKey, Qt::LeftButton);

    // One tick of key-up between elements, three between characters.
    auto key = [this](const QString& code) {
        for (qsizetype i = 0; i < code.size(); ++i) {
            QTest::mousePress(win().Key, Qt::LeftButton);
            ticks(code[i] == u'-' ? 3 : 1);
            QTest::mouseRelease(win().Key, Qt::LeftButton);
            ticks(i + 1 < code.size() ? 1 : 3);
        }
    };
    for (const char* code : {"--", "..", ".-."}) key(code);  // М И Р
    EXPECT_EQ(keyed(), "- -   . .   . - .   ");
    EXPECT_EQ(win().txtTop->toPlainText(), "МИР");
}
