// The key in a real window: one word keyed at 20 WPM with a small random jitter, with presses and
// releases of the mouse and of the Space bar sent as the user sends them and timed by the key's
// scripted clock, after the user has clicked into the text pane. Run under Xvfb by scripts/test.
#include "HandOnTheKey.h"
#include "KeyingWindowTest.h"

#include <QApplication>

using window_keying::With;

TEST_F(KeyingWindowTest, WordKeyedByHandAt20WpmReadsInTheTextPane) {
    const QString paris = keying_test::ShippedMorse("International.dic").toMorse("PARIS");
    struct Case {
        const char* what;
        With with;
        std::uint32_t seed;
    };
    for (const Case c : {Case{"mouse", With::MouseLeft, 11}, Case{"Space bar", With::SpaceBar, 12}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        widget<QLineEdit>("txtWPM")->setText("20");
        if (c.with == With::SpaceBar) {
            clickInto(top());
            QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), key()) << "Tab goes from the switch to the key";
        } else {
            QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
            clickInto(top());
        }
        ASSERT_EQ(win().activePane(), top());

        window_keying::keyOnClock(key(), window_keying::handKeying(paris, 20, 0.1, c.seed), c.with, *keyClock);
        waitMs(600);
        EXPECT_EQ(top()->toPlainText().trimmed(), "PARIS");
        EXPECT_EQ(bottom()->toPlainText().trimmed(), paris.trimmed());
        window.reset();
    }
}
