// The language dialog, from the main window's menu and in the /sellang mode of start-up.
#include "support/DialogFixture.h"

#include "localization/LanguageDialog.h"
#include "mainwin/SplashScreen.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using ui::MsgIcon;

namespace {

// The refusal test compares the message with this text in full, line breaks included, so a change
// of wording in the dialog has to be made here as well.
const QString NotInstalled =
    "The requested UI language is not installed. Please enter a valid name or install that UI language file.\n\n"
    "Указанный Вами язык интерфейса не установлен. Введите другое (правильное) название языка или установите "
    "нужный язык.";

}  // namespace

class LanguageDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        const QString data = QDir(testing_support::sourceDir()).filePath("data");
        ASSERT_TRUE(QFile::copy(QDir(data).filePath("ru.ini"), folder.file("ru.ini")));
    }
    static QString storedLanguage() { return SettingsStore().read("Settings", "UIlanguage", "<none>"); }
    void typeCode(LanguageDialog& dialog, const QString& code) {
        QLineEdit* txtLang = child<QComboBox>(&dialog, "txtLang")->lineEdit();
        txtLang->selectAll();
        QTest::keyClicks(txtLang, code);
    }
};

TEST_F(LanguageDialogTest, MenuChangesTheOpenWindowsLanguageAtOnceAndKeepsTheDocumentName) {
    const QString document = folder.write("letter.txt", "a");
    ASSERT_EQ(start(document), MainWindow::StartOutcome::Show);
    const QString englishOpen = action("mnuFileOpen")->text();

    modal.when<LanguageDialog>([&](LanguageDialog& dialog) {
        EXPECT_EQ(child<QComboBox>(&dialog, "txtLang")->currentText(), "en");
        EXPECT_TRUE(child<QPushButton>(&dialog, "cmdCancel")->isEnabled());
        typeCode(dialog, "ru");
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
    });
    action("mnuViewOptions")->trigger();

    EXPECT_TRUE(scripted.messages->shown.isEmpty()) << scripted.messages->texts().join('|').toStdString();
    EXPECT_EQ(storedLanguage(), "ru");
    EXPECT_EQ(ui::textOrEmpty(win(), "mnuFileOpen", "frmMain"), "&Открыть...") << "the Russian file is in use";
    EXPECT_EQ(action("mnuFileOpen")->text(), ui::textOrEmpty(win(), "mnuFileOpen", "frmMain"));
    EXPECT_NE(action("mnuFileOpen")->text(), englishOpen);
    EXPECT_EQ(widget<QMenu>("mnuFile")->title(), ui::textOrEmpty(win(), "mnuFile", "frmMain"));
    EXPECT_EQ(win().windowTitle(), ui::textOrEmpty(win(), "Title", "frmMain") + " - [" + document + "][*]");
    EXPECT_EQ(win().isWindowModified(), win().isDocumentChanged());
}

TEST_F(LanguageDialogTest, CodesWithoutALanguageFileInTheFolderAreRefused) {
    // Files the refused codes would reach if they were taken as paths.
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    folder.write("sub/en.ini", "[frmMain]\r\nTitle=Elsewhere\r\n");
    folder.write("sub\\en.ini", "[frmMain]\r\nTitle=Elsewhere\r\n");
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    const QString title = win().windowTitle();

    const QStringList codes = {"de", "sub/en", "sub\\en", "./en", "sub/../en", "EN "};
    modal.when<LanguageDialog>([&](LanguageDialog& dialog) {
        for (const QString& code : codes) {
            SCOPED_TRACE(code.toStdString());
            scripted.messages->shown.clear();
            typeCode(dialog, code);
            QTest::keyClick(child<QComboBox>(&dialog, "txtLang")->lineEdit(), Qt::Key_Return);
            ASSERT_EQ(scripted.messages->shown.size(), 1);
            EXPECT_EQ(scripted.messages->shown[0].text, NotInstalled);
            EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Critical);
            EXPECT_EQ(scripted.messages->shown[0].title, "Error");
            EXPECT_TRUE(dialog.isVisible());
        }
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
    });
    action("mnuViewOptions")->trigger();
    EXPECT_EQ(storedLanguage(), "<none>");
    EXPECT_EQ(win().windowTitle(), title);
}

TEST_F(LanguageDialogTest, SelLangAsksForACodeAndClosesOnlyAfterASave) {
    // Set inside the handler and checked after the start, so the test cannot pass without the
    // dialog having appeared.
    bool shown = false;
    modal.when<LanguageDialog>([&](LanguageDialog& dialog) {
        shown = true;
        // The prompt has already been shown by the time the dialog can be worked with, and it is
        // the only message so far.
        ASSERT_EQ(scripted.messages->shown.size(), 1);
        EXPECT_EQ(scripted.messages->shown[0].text,
                  "Please enter your language's name in the 2 symbol format (samples: ru, en, de, fr, sp, cz).");
        EXPECT_EQ(scripted.messages->shown[0].icon, MsgIcon::Information);
        EXPECT_FALSE(child<QPushButton>(&dialog, "cmdCancel")->isEnabled());
        EXPECT_FALSE(win().isVisible());
        EXPECT_FALSE(win().splashScreen()->isVisible());

        // Cancel is disabled in this mode, so the two remaining ways to dismiss the dialog are
        // tried before a code is typed.
        dialog.close();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "no way out before a language is saved";

        typeCode(dialog, "ru");
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
    });
    // The whole exchange with the dialog happens inside this call. Once "ru" is saved, the start
    // ends in Quit.
    EXPECT_EQ(start("/sellang"), MainWindow::StartOutcome::Quit);
    EXPECT_TRUE(shown);
    EXPECT_EQ(storedLanguage(), "ru");
    EXPECT_FALSE((win().splashScreen() != nullptr));
}

TEST_F(LanguageDialogTest, OnlyTheExactSwitchIsTheSelectionMode) {
    for (const char* commandLine : {"/SELLANG", "/sellang "}) {
        SCOPED_TRACE(commandLine);
        EXPECT_EQ(start(QString::fromUtf8(commandLine)), MainWindow::StartOutcome::Show)
            << "any other text is the name of a document";
        window->hide();
    }
    LanguageDialog dialog(win());
    dialog.load();
    dialog.show();
    EXPECT_TRUE(child<QPushButton>(&dialog, "cmdCancel")->isEnabled());
    dialog.close();
    EXPECT_FALSE(dialog.isVisible()) << "the Options dialog closes without a saved language";
    EXPECT_EQ(storedLanguage(), "<none>");
}

TEST_F(LanguageDialogTest, EnterOnCancelClosesWithoutSaving) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<LanguageDialog>([&](LanguageDialog& dialog) {
        typeCode(dialog, "ru");
        pressEnterOn(child<QPushButton>(&dialog, "cmdCancel"));
        EXPECT_FALSE(dialog.isVisible());
    });
    action("mnuViewOptions")->trigger();
    EXPECT_EQ(storedLanguage(), "<none>");
}

// The list offers the language files of the program folder; a code can still be typed.
TEST_F(LanguageDialogTest, TheListOffersTheInstalledLanguagesAndACodeCanBeTyped) {
    folder.write("de.ini", "[frmMain]\r\nTitle=Tappograph\r\n");
    folder.write("notes.ini", "[other]\r\nTitle=x\r\n");  // no language file
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    modal.when<LanguageDialog>([&](LanguageDialog& dialog) {
        auto* txtLang = child<QComboBox>(&dialog, "txtLang");
        QStringList offered;
        for (int i = 0; i < txtLang->count(); ++i) offered.append(txtLang->itemText(i));
        EXPECT_EQ(offered, (QStringList{"de", "en", "ru"}));
        EXPECT_TRUE(txtLang->isEditable());
        txtLang->setCurrentIndex(offered.indexOf("ru"));
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
    });
    action("mnuViewOptions")->trigger();
    EXPECT_EQ(storedLanguage(), "ru");

    modal.when<LanguageDialog>([&](LanguageDialog& dialog) {
        EXPECT_EQ(child<QComboBox>(&dialog, "txtLang")->currentText(), "ru");
        typeCode(dialog, "fr");
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOk"), Qt::LeftButton);
        EXPECT_EQ(messages(), QStringList{NotInstalled});
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
    });
    action("mnuViewOptions")->trigger();
    EXPECT_EQ(storedLanguage(), "ru");
}
