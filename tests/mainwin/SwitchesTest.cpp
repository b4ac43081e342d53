// The program's start-up with the switches that run the dictionary manager or touch the list.
#include "support/DialogFixture.h"

#include "dictionaries/DictionaryManager.h"
#include "mainwin/SplashScreen.h"
#include "platform/settings/SettingsStore.h"

#include <QComboBox>
#include <QDir>

using ui::MsgIcon;

TEST_F(DialogTest, InformingSwitchesGoOnWithAnUntitledStart) {
    for (const char* commandLine : {"/?", "/reset"}) {
        SCOPED_TRACE(commandLine);
        scripted.messages->shown.clear();
        ASSERT_EQ(start(commandLine), MainWindow::StartOutcome::Show);
        EXPECT_EQ(scripted.messages->shown.size(), 1);
        EXPECT_TRUE(win().windowTitle().endsWith(" - [" + ui::textOrEmpty(win(), "UntitledFile", "frmMain") + "][*]"));
        EXPECT_TRUE(win().documentName().isEmpty());
        EXPECT_EQ(widget<QComboBox>("cmbDic")->currentText(), "Letter A");
        window.reset();
    }
    EXPECT_EQ(SettingsStore().read("options", "fontn", ""), "Courier New CYR");
    EXPECT_EQ(SettingsStore().read("options", "fonts", ""), "11");
}

TEST_F(DialogTest, FixDicListsTheShippedDictionariesFirstAndKeepsTheOthers) {
    // Three shipped entries go in front of these three, so "One" moves from place 1 to 4,
    // "three.dic" from 3 to 6, and the count becomes 6.
    storeList({{"one.dic", "One"}, {"two.dic", "Two"}, {"three.dic", "Three"}});
    EXPECT_EQ(start("/fixdic"), MainWindow::StartOutcome::Quit);
    EXPECT_EQ(storedFile(1), QDir::toNativeSeparators(QDir(folder.path()).filePath("International.dic")));
    EXPECT_EQ(storedName(2), "Русско-латинский словарь");
    EXPECT_EQ(storedFile(3), QDir::toNativeSeparators(QDir(folder.path()).filePath("Russian.dic")));
    EXPECT_EQ(storedName(4), "One");
    EXPECT_EQ(storedFile(6), "three.dic");
    EXPECT_EQ(storedCount(), "6");
    EXPECT_TRUE(scripted.messages->shown.isEmpty());
}

TEST_F(DialogTest, DicManWithoutAListSaysSoAndEnds) {
    SettingsStore().remove("Dics", "DCount");
    for (const char* commandLine : {"/dicman", "/d"}) {
        SCOPED_TRACE(commandLine);
        scripted.messages->shown.clear();
        EXPECT_EQ(start(commandLine), MainWindow::StartOutcome::Quit);
        ASSERT_EQ(scripted.messages->shown.size(), 1);
        EXPECT_EQ(scripted.messages->shown[0].text, ui::textOrEmpty(win(), "CantLoadList", "frmDicMan"));
        EXPECT_FALSE(scripted.messages->shown[0].text.isEmpty());
        EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Warning);
        EXPECT_FALSE(win().isVisible());
        window.reset();
    }
}

TEST_F(DialogTest, DicManIsTheOnlyWindowAndTheProgramEndsWhenItCloses) {
    for (const char* commandLine : {"/dicman", "/d"}) {
        SCOPED_TRACE(commandLine);
        bool shown = false;
        // The handler runs while start() is still inside the modal manager, so it must be
        // registered before the call. It is registered anew in each pass because it captures that
        // pass's own flag by reference.
        modal.when<DictionaryManager>([&](DictionaryManager& manager) {
            shown = true;
            EXPECT_EQ(rows(child<QListWidget>(&manager, "lstDics")), QStringList{"Letter A"});
            EXPECT_FALSE(win().isVisible());
            ASSERT_TRUE((win().splashScreen() != nullptr));
            EXPECT_FALSE(win().splashScreen()->isVisible());
            // Closing the manager lets start() return Quit.
            manager.close();
        });
        EXPECT_EQ(start(commandLine), MainWindow::StartOutcome::Quit);
        EXPECT_TRUE(shown);
        EXPECT_FALSE((win().splashScreen() != nullptr));
        window.reset();
    }
    EXPECT_TRUE(scripted.messages->shown.isEmpty());
}
