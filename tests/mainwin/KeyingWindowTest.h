#pragma once

#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

// A main window with the shipped International Morse dictionary (and the shipped pros.dic) as
// its only dictionary, for the key and the recordings.
class KeyingWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const QDir data(QDir(testing_support::sourceDir()).filePath("data"));
        for (const char* name : {"International.dic", "pros.dic"}) {
            QFile::remove(folder.file(name));
            ASSERT_TRUE(QFile::copy(data.filePath(name), folder.file(name)));
        }
        storeList({{folder.file("International.dic"), "International Morse"}});
    }

    QToolButton* key() { return widget<QToolButton>("Key"); }
    // The key switched on with a click of its switch, at `wpm` words per minute.
    void switchKeyOn(int wpm) {
        widget<QLineEdit>("txtWPM")->setText(QString::number(wpm));
        QTest::mouseClick(widget<QCheckBox>("chkEnableKey"), Qt::LeftButton);
        ASSERT_TRUE(key()->isEnabled());
    }
    // The key's clock moved on by `ms` milliseconds, the decisions due on the way made.
    void waitMs(double ms) { keyClock->runForMs(ms); }
    // The pane clicked, as the user gives it the focus.
    void clickInto(ui::TextPane* pane) {
        QTest::mouseClick(pane->viewport(), Qt::LeftButton);
        ASSERT_TRUE(pane->hasFocus());
    }
};
