// The language dialog, from the main window's menu and in the /sellang mode of start-up.
#include "dicwindows/DicWindowFixture.h"

#include "localization/frmSetts.h"
#include "mainwin/frmSplash.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using ui::MsgIcon;

namespace {

// Compared as a whole with the message shown, so both languages and the blank line between them
// have to match to the letter.
const QString NotInstalled =
    "The requested UI language is not installed. Please enter a valid name or install that UI language file.\n\n"
    "Указанный Вами язык интерфейса не установлен. Введите другое (правильное) название языка или установите "
    "нужный язык.";

}  // namespace

// Gives every test a Russian language file in its own folder, so "ru" is a code the dialog can
// accept. The helpers read the saved choice and type a code as a user would.
class LanguageDialogTest : public DicWindowTest {
protected:
    // The base class goes first, because the copy needs its folder. A failed copy is fatal here,
    // and the test body is then not run.
    void SetUp() override {
        DicWindowTest::SetUp();
        const QString data = QDir(testing_support::sourceDir()).filePath("data");
        ASSERT_TRUE(QFile::copy(QDir(data).filePath("ru.ini"), folder.file("ru.ini")));
    }
    static QString storedLanguage() { return SettingsStore().read("Settings", "UIlanguage", "<none>"); }
    // With the old text selected, the first key typed replaces it; otherwise "ru" would be added
    // to the "en" already there.
    void typeCode(frmSetts& dialog, const QString& code) {
        auto* txtLang = child<QLineEdit>(&dialog, "txtLang");
        txtLang->selectAll();
        QTest::keyClicks(txtLang, code);
    }
};

TEST_F(LanguageDialogTest, MenuChangesTheOpenWindowsLanguageAtOnceAndKeepsTheDocumentName) {
    const QString document = folder.write("letter.txt", "a");
    ASSERT_EQ(start(document), frmMain::StartOutcome::Show);
    const QString englishOpen = win().mnuFileOpen->text();

    // The handler is set up before the menu action is triggered, because it has to act while the
    // dialog is open. The checks after the trigger count on the dialog having been answered.
    modal.when<frmSetts>([&](frmSetts& dialog) {
        EXPECT_EQ(child<QLineEdit>(&dialog, "txtLang")->text(), "en");
        EXPECT_TRUE(child<QPushButton>(&dialog, "cmdCancel")->isEnabled());
        typeCode(dialog, "ru");
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
    });
    win().mnuViewOptions->trigger();

    EXPECT_TRUE(scripted.messages->shown.isEmpty()) << scripted.messages->texts().join('|').toStdString();
    EXPECT_EQ(storedLanguage(), "ru");
    // The literal text pins the language. The comparisons below set the menus against the same
    // lookup, and would also hold if both had stayed English.
    EXPECT_EQ(win().GetUiStr("mnuFileOpen", "frmMain"), "&Открыть...") << "the Russian file is in use";
    EXPECT_EQ(win().mnuFileOpen->text(), win().GetUiStr("mnuFileOpen", "frmMain"));
    EXPECT_NE(win().mnuFileOpen->text(), englishOpen);
    EXPECT_EQ(win().mnuFile->title(), win().GetUiStr("mnuFile", "frmMain"));
    // The title is put together again from the Russian text and the document's path in brackets,
    // so a language change that dropped the open document would fail here.
    EXPECT_EQ(win().windowTitle(), win().GetUiStr("Title", "frmMain") + " - [" + document + "]");
}

TEST_F(LanguageDialogTest, CodesWithoutALanguageFileInTheFolderAreRefused) {
    // Files the refused codes would reach if they were taken as paths.
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    folder.write("sub/en.ini", "[frmMain]\r\nTitle=Elsewhere\r\n");
    // Where a backslash is an ordinary character in file names, this makes a file of that very
    // name in the folder itself; on Windows it is the same file as the one above.
    folder.write("sub\\en.ini", "[frmMain]\r\nTitle=Elsewhere\r\n");
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    const QString title = win().windowTitle();

    // "de" has no file at all, the next two reach into the subfolder, and "./en" and "sub/../en"
    // lead back to the folder by a detour. "EN " differs from a plain code in case and by a
    // trailing space.
    const QStringList codes = {"de", "sub/en", "sub\\en", "./en", "sub/../en", "EN "};
    modal.when<frmSetts>([&](frmSetts& dialog) {
        for (const QString& code : codes) {
            SCOPED_TRACE(code.toStdString());
            // Emptied for each code, so that the count of one below belongs to this refusal alone.
            scripted.messages->shown.clear();
            typeCode(dialog, code);
            QTest::keyClick(child<QLineEdit>(&dialog, "txtLang"), Qt::Key_Return);
            ASSERT_EQ(scripted.messages->shown.size(), 1);
            EXPECT_EQ(scripted.messages->shown[0].text, NotInstalled);
            EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Critical);
            EXPECT_EQ(scripted.messages->shown[0].title, "Error");
            EXPECT_TRUE(dialog.isVisible());
        }
        // The dialog has stayed open through all the refusals. Leaving by Cancel must then save
        // nothing and keep the title, as checked after the trigger.
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
    });
    win().mnuViewOptions->trigger();
    EXPECT_EQ(storedLanguage(), "<none>");
    EXPECT_EQ(win().windowTitle(), title);
}

TEST_F(LanguageDialogTest, SelLangAsksForACodeAndClosesOnlyAfterASave) {
    // Proves that the handler ran. Without it, a dialog that never opened would skip all the
    // checks inside unnoticed.
    bool shown = false;
    modal.when<frmSetts>([&](frmSetts& dialog) {
        shown = true;
        ASSERT_EQ(scripted.messages->shown.size(), 1);
        EXPECT_EQ(scripted.messages->shown[0].text,
                  "Please enter your language's name in the 2 symbol format (samples: ru, en, de, fr, sp, cz).");
        EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Information);
        EXPECT_FALSE(child<QPushButton>(&dialog, "cmdCancel")->isEnabled());
        EXPECT_FALSE(win().isVisible());
        EXPECT_FALSE(win().splash()->isVisible());

        // Closing the window and pressing Escape are separate ways out, and both have to be
        // refused while nothing is saved.
        dialog.close();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "no way out before a language is saved";

        typeCode(dialog, "ru");
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
    });
    // The dialog is answered within this call, which then reports that the program should quit
    // instead of showing the main window.
    EXPECT_EQ(start("/sellang"), frmMain::StartOutcome::Quit);
    EXPECT_TRUE(shown);
    EXPECT_EQ(storedLanguage(), "ru");
    EXPECT_FALSE(win().splashLoaded());
}

TEST_F(LanguageDialogTest, OnlyTheExactSwitchIsTheSelectionMode) {
    ASSERT_EQ(start(), frmMain::StartOutcome::Show);
    // The switch in capitals, the switch with a trailing space, and no switch: each has to give
    // the ordinary dialog, where Cancel is enabled and closing works without a save.
    for (const char* commandLine : {"/SELLANG", "/sellang ", ""}) {
        SCOPED_TRACE(commandLine);
        frmSetts dialog(win(), QString::fromUtf8(commandLine));
        dialog.Load();
        dialog.show();
        EXPECT_TRUE(child<QPushButton>(&dialog, "cmdCancel")->isEnabled());
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(scripted.messages->shown.isEmpty());
    EXPECT_EQ(storedLanguage(), "<none>");
}
