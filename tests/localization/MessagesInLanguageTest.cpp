// Failures that the layers below the windows report (the settings store, the dictionary list,
// a dictionary file, a sound file) are told in the interface language, with the file and the
// system's reason.
#include "support/DialogFixture.h"
#include "support/DiskFull.h"

#include "dictionaries/DicList.h"
#include "localization/LanguageDialog.h"
#include "platform/ui/FileMessages.h"
#include "soundsettings/SoundSettingsDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <cerrno>
#include <functional>

namespace {

class MessagesInLanguageTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(QFile::copy(QDir(testing_support::sourceDir()).filePath("data/ru.ini"), folder.file("ru.ini")));
        ASSERT_TRUE(SettingsStore().write("Settings", "UIlanguage", "ru"));
    }
    QString text(const char* key, const QString& path = {}) {
        return ui::textOrEmpty(win(), QString::fromLatin1(key), QStringLiteral("frmMain")).replace(u'$', path);
    }
};

TEST_F(MessagesInLanguageTest, FailuresBelowTheWindowsAreToldInRussianWithTheFileAndTheReason) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "a");  // Morse in the panes to export
    const QString settingsFile = win().settings().fileName();
    const QString tooLarge = text::systemReason(EFBIG);
    const QString sound = folder.file("full.wav");
    const QString unreadableDic = QStringLiteral("/proc/self/mem");  // opens, but its first read fails, also for root
    const QString notWritten = text("SettingsNotWritten", settingsFile) + ": " + tooLarge;

    struct Case {
        const char* name;
        std::function<void()> act;
        QString expected;  // the message, or its beginning when the system's reason is not known here
        bool whole;
    };
    const Case cases[] = {
        {"the main window stores a setting",
         [&] {
             DiskFull full(16);
             action("mnuAnnounce")->trigger();
         },
         notWritten, true},
        {"Sound Options stores its settings",
         [&] {
             modal.when<SoundSettingsDialog>([](SoundSettingsDialog& dialog) {
                 dialog.spnPitch->setValue(dialog.spnPitch->value() == 1000 ? 900 : 1000);
                 {
                     DiskFull full(16);
                     QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
                 }
                 QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
             });
             action("mnuSoundOptions")->trigger();
         },
         notWritten, true},
        {"the language dialog stores the language",
         [&] {
             modal.when<LanguageDialog>([](LanguageDialog& dialog) {
                 QLineEdit* code = child<QComboBox>(&dialog, "txtLang")->lineEdit();
                 code->selectAll();
                 QTest::keyClicks(code, "ru");
                 {
                     DiskFull full(16);
                     QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
                 }
                 QTest::mouseClick(child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
             });
             action("mnuViewOptions")->trigger();
         },
         notWritten, true},
        {"Export Sound on a full disk",
         [&] {
             scripted.fileDialogs->setNextFileName(sound);
             DiskFull full(1024);
             action("mnuFileExportSound")->trigger();
         },
         ui::textOrEmpty(win(), "ExportFailed", "frmMain") + '\n' + text("CannotWriteFile", sound) + ": " + tooLarge,
         true},
        {"a dictionary that cannot be read",
         [&] {
             ASSERT_FALSE(diclist::appendDic(win().settings(), unreadableDic, "Mem"));
             ASSERT_TRUE(win().dictionaryListChanged());
             auto* selector = widget<QComboBox>("cmbDic");
             selector->setFocus();
             QTest::keyClick(selector, Qt::Key_End);
             ASSERT_EQ(selector->currentText(), "Mem");
         },
         text("DicUnreadable") + ": " + text("CannotReadFile", unreadableDic) + ": ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted.messages->shown.clear();
        c.act();
        ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
        const QString shown = messages().first();
        if (c.whole) EXPECT_EQ(shown, c.expected);
        else EXPECT_TRUE(shown.startsWith(c.expected)) << shown.toStdString();
        EXPECT_TRUE(c.expected.contains(QRegularExpression(QStringLiteral("[а-яё]{4}")))) << "in Russian";
    }

    // The dictionary list's lock file that cannot be made, as the main window words it.
    const QString lock = settingsFile + ".change.lock";
    const SettingsStore::Problem noLock{text::FileFailure::CannotWrite, settingsFile, {}, {}, lock};
    EXPECT_EQ(ui::settingsProblemText(win(), noLock),
              "Не удаётся записать файл настроек " + settingsFile + ": не удаётся создать его файл блокировки " + lock + ".");
}

}  // namespace
