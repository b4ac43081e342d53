#include "support/MainWindowFixture.h"

#include "platform/settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        bottom()->setFocus();
        QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
        ASSERT_TRUE(widget<QToolButton>("Key")->isEnabled());
        ASSERT_TRUE(widget<QTimer>("tmrUnderstand")->isActive());
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) win().keyerTick();
    }
    QString keyed() { return bottom()->toPlainText(); }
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
        bottom()->clear();
        QTest::mousePress(widget<QToolButton>("Key"), Qt::LeftButton);
        EXPECT_TRUE(widget<QToolButton>("Key")->isChecked()) << "drawn pressed";
        ticks(c.ticksHeld);
        QTest::mouseRelease(widget<QToolButton>("Key"), Qt::LeftButton);
        EXPECT_FALSE(widget<QToolButton>("Key")->isChecked());
        EXPECT_EQ(keyed(), c.typed);
        EXPECT_EQ(widget<QToolButton>("Key")->text(), ui::textOrEmpty(win(), "cmdkey", "frmMain"));
    }
    bottom()->clear();
    ticks(3);
    EXPECT_EQ(keyed(), "   ") << "a space for every tick with the key up";
    EXPECT_EQ(top()->toPlainText(), "   ") << "and each one converted";
}

TEST_F(KeyerTest, CaptionShowsTheElementWhileHeld) {
    startKeyer();
    QTest::mousePress(widget<QToolButton>("Key"), Qt::LeftButton);
    ticks(2);
    EXPECT_EQ(widget<QToolButton>("Key")->text(), ".");
    ticks(1);
    EXPECT_EQ(widget<QToolButton>("Key")->text(), "-");
    QTest::mouseRelease(widget<QToolButton>("Key"), Qt::LeftButton);
}

TEST_F(KeyerTest, KeyboardKeyHeldOnTheKeyActsLikeTheMouseButton) {
    startKeyer();
    widget<QToolButton>("Key")->setFocus();
    bottom()->clear();
    QTest::keyPress(widget<QToolButton>("Key"), Qt::Key_Space);
    ticks(1);
    // The keyboard repeats a held key; the repeats do not restart the element.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(widget<QToolButton>("Key"), &repeatRelease);
    QApplication::sendEvent(widget<QToolButton>("Key"), &repeatPress);
    ticks(2);
    QTest::keyRelease(widget<QToolButton>("Key"), Qt::Key_Space);
    EXPECT_EQ(keyed(), "-");
    EXPECT_EQ(win().activePane(), bottom()) << "keying types into the pane that last had the focus";
}

TEST_F(KeyerTest, SwitchingOffStopsTheTicks) {
    startKeyer();
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    EXPECT_FALSE(widget<QToolButton>("Key")->isEnabled());
    EXPECT_FALSE(widget<QTimer>("tmrUnderstand")->isActive());
}

// With the key on, every element it writes runs a pass: a missing dictionary is reported once,
// and again only after the choice or the key has changed.
TEST_F(MainWindowTest, AMissingDictionaryIsReportedOnceWhileKeying) {
    storeList({{folder.file("gone.dic"), "Gone"}, {folder.file("gone too.dic"), "Gone too"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    bottom()->setFocus();
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    for (int i = 0; i < 10; ++i) win().keyerTick();
    EXPECT_EQ(messages(), QStringList{"The dictionary file is not found."});
    EXPECT_TRUE(widget<QTimer>("tmrUnderstand")->isActive()) << "the key goes on after the message";

    QComboBox* selector = widget<QComboBox>("cmbDic");
    selector->setCurrentIndex(1);
    Q_EMIT selector->activated(1);
    for (int i = 0; i < 10; ++i) win().keyerTick();
    EXPECT_EQ(messages().size(), 2) << "another choice is reported again, once";

    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
    for (int i = 0; i < 10; ++i) win().keyerTick();
    EXPECT_EQ(messages().size(), 3) << "and so is the key switched off and on";
}

TEST_F(MainWindowTest, SpeedBoxSetsDotTimeScrollBarAndStoredSpeed) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_EQ(win().dotTime(), 240) << "set at start-up from the default speed";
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
        widget<QLineEdit>("txtWPM")->setText(c.text);
        EXPECT_EQ(win().dotTime(), c.dotTime);
        EXPECT_EQ(widget<QTimer>("tmrUnderstand")->interval(), c.dotTime);
        EXPECT_EQ(win().scrollSpeed(), c.scroll);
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

TEST_F(MainWindowTest, UpperArrowOfTheScrollBarRaisesTheSpeed) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    ASSERT_EQ(win().scrollSpeed(), 5);
    QTest::mouseClick(widget<QScrollBar>("sbWPM"), Qt::LeftButton, {}, QPoint(widget<QScrollBar>("sbWPM")->width() / 2, 2));
    EXPECT_EQ(widget<QLineEdit>("txtWPM")->text(), "6");
    EXPECT_EQ(win().dotTime(), 200);
}

TEST_F(MainWindowTest, StoredSpeedIsReadAtStartUp) {
    SettingsStore().write("options", "WPM", "20");
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_EQ(widget<QLineEdit>("txtWPM")->text(), "20");
    EXPECT_EQ(win().dotTime(), 60);
    EXPECT_FALSE(widget<QTimer>("tmrUnderstand")->isActive()) << "the keyer starts switched off";
}

TEST_F(KeyerTest, WordKeyedAtAnEvenRhythmDecodesWithTheDefaultDictionary) {
    const QString data = QDir(testing_support::sourceDir()).filePath("data");
    for (const char* name : {"RuEnT.dic", "pros.dic"}) {
        QFile::remove(folder.file(name));
        ASSERT_TRUE(QFile::copy(QDir(data).filePath(name), folder.file(name)));
    }
    storeList({{folder.file("RuEnT.dic"), "Русско-латинский словарь"}});
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    bottom()->setFocus();
    QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);

    // One tick of key-up between elements, three between characters.
    auto key = [this](const QString& code) {
        for (qsizetype i = 0; i < code.size(); ++i) {
            QTest::mousePress(widget<QToolButton>("Key"), Qt::LeftButton);
            ticks(code[i] == u'-' ? 3 : 1);
            QTest::mouseRelease(widget<QToolButton>("Key"), Qt::LeftButton);
            ticks(i + 1 < code.size() ? 1 : 3);
        }
    };
    for (const char* code : {"--", "..", ".-."}) key(code);  // М И Р
    EXPECT_EQ(keyed(), "- -   . .   . - .   ");
    EXPECT_EQ(top()->toPlainText(), "МИР");
}
