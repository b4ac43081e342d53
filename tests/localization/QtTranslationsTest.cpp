// Qt's own texts follow the interface language.
#include "support/MainWindowFixture.h"

#include "platform/settings/SettingsStore.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>

namespace {

// The box is built anew on each call and never shown, so the button carries the text that Qt's
// translation gives at that moment.
QString yesButtonText() {
    QMessageBox box(QMessageBox::Question, "Tappograph", "?", QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

}  // namespace

TEST_F(MainWindowTest, QtsOwnButtonsSpeakTheInterfaceLanguage) {
    ASSERT_TRUE(QFile::copy(QDir(testing_support::sourceDir()).filePath("data/ru.ini"), folder.file("ru.ini")));
    SettingsStore().write("Settings", "UIlanguage", "ru");
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    EXPECT_EQ(yesButtonText(), "&Да");

    // Writing the setting leaves the running window as it is; the test then calls
    // languageChanged() to have it applied before another box is built.
    SettingsStore().write("Settings", "UIlanguage", "en");
    win().languageChanged();
    EXPECT_EQ(yesButtonText(), "&Yes");
}
