// The add-dictionary dialog on the real main window.
#include "support/DialogFixture.h"

#include "platform/ui/LinkLabel.h"
#include "dictionaries/AddDictionaryDialog.h"
#include "platform/settings/SettingsStore.h"

#include <QLineEdit>
#include <QPushButton>

#include <tuple>

class AddDicTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    }
    // The dialog as the manager opens it: loaded afresh, then shown.
    std::unique_ptr<AddDictionaryDialog> open() {
        auto dialog = std::make_unique<AddDictionaryDialog>(win());
        dialog->load();
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
};

TEST_F(AddDicTest, InstallWithNoCountWritesEntryOne) {
    // The other tests start from a stored count of "1"; without the key the list counts as empty
    // and the new entry becomes number one.
    SettingsStore().remove("Dics", "DCount");
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), ui::textOrEmpty(win(), "Title", "frmadddic"));
    auto* txtFiNa = child<QLineEdit>(dialog.get(), "txtFiNa");
    EXPECT_EQ(txtFiNa->placeholderText(), ui::textOrEmpty(win(), "txtFiNa", "frmadddic"));

    const QString chosen = folder.file("morse.dic");
    scripted.fileDialogs->setNextFileName(chosen);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdBrowse"), Qt::LeftButton);
    // Asserted, because the next line reads the first element.
    ASSERT_EQ(scripted.fileDialogs->opened.size(), 1);
    EXPECT_EQ(scripted.fileDialogs->opened[0].filter, ui::textOrEmpty(win(), "Mask", "frmAddDic"));
    EXPECT_EQ(txtFiNa->text(), chosen);

    auto* txtTitle = child<QLineEdit>(dialog.get(), "txtTitle");
    QTest::mouseClick(txtTitle, Qt::LeftButton);
    // The box opens with a default name, which would otherwise stay in front of the typed one.
    txtTitle->clear();
    QTest::keyClicks(txtTitle, "Morse");
    QTest::keyClick(txtTitle, Qt::Key_Return);  // Enter presses Install

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedFile(1), chosen);
    EXPECT_EQ(storedName(1), "Morse");
    EXPECT_EQ(storedCount(), "1");
}

TEST_F(AddDicTest, BrowseCancelledFirstEmptiesTheBoxAndLaterKeepsTheEarlierChoice) {
    const auto dialog = open();
    auto* txtFiNa = child<QLineEdit>(dialog.get(), "txtFiNa");
    auto* cmdBrowse = child<QPushButton>(dialog.get(), "cmdBrowse");
    // No file name has been set for the scripted dialog, so it answers as if cancelled.
    QTest::mouseClick(cmdBrowse, Qt::LeftButton);  // cancelled
    EXPECT_EQ(txtFiNa->text(), "");
    // A set name serves one click only. The first click below takes it, and the second is
    // cancelled again and must leave the box alone.
    scripted.fileDialogs->setNextFileName(folder.file("x.dic"));
    QTest::mouseClick(cmdBrowse, Qt::LeftButton);
    QTest::mouseClick(cmdBrowse, Qt::LeftButton);  // cancelled
    EXPECT_EQ(txtFiNa->text(), folder.file("x.dic"));

    QTest::mouseClick(child<QPushButton>(dialog.get(), "Command1"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(storedCount(), "1");
    EXPECT_EQ(storedFile(2), "<none>");
}

// The file box's instruction is a placeholder: typing replaces it, and it is never stored.
TEST_F(AddDicTest, TheFileBoxShowsItsInstructionUntilTypedIntoAndAnEmptyBoxIsRefused) {
    const auto dialog = open();
    auto* txtFiNa = child<QLineEdit>(dialog.get(), "txtFiNa");
    EXPECT_EQ(txtFiNa->text(), "");
    EXPECT_EQ(txtFiNa->placeholderText(), ui::textOrEmpty(win(), "txtFiNa", "frmadddic"));
    EXPECT_FALSE(txtFiNa->placeholderText().isEmpty());

    QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdGo"), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{ui::textOrEmpty(win(), "NoFile", "frmAddDic")});
    // value(0) gives a default entry when no message was shown, so the test fails here and does
    // not stop at a bad index.
    EXPECT_EQ(scripted.messages->shown.value(0).icon, ui::MsgIcon::Warning);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(storedCount(), "1");

    // The dialog stays usable after the refusal, and the same button now installs.
    QTest::keyClicks(txtFiNa, folder.file("x.dic"));
    EXPECT_EQ(txtFiNa->text(), folder.file("x.dic"));
    QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdGo"), Qt::LeftButton);
    EXPECT_EQ(storedFile(2), folder.file("x.dic"));
    EXPECT_EQ(storedName(2), ui::textOrEmpty(win(), "txtTitle", "frmadddic")) << "the name box keeps its default name";
    EXPECT_EQ(storedCount(), "2");
}

TEST_F(AddDicTest, CatalogueLinkOpensThePageOnTheStoredWebSite) {
    const auto dialog = open();
    auto* lblInternet = child<LinkLabel>(dialog.get(), "lblInternet");
    EXPECT_EQ(lblInternet->toolTip(), ui::textOrEmpty(win(), "lblInternetTT", "frmadddic"));
    QTest::mouseClick(lblInternet, Qt::LeftButton);
    SettingsStore().write("options", "WebSite", "http://dics.test/");
    QTest::mouseClick(lblInternet, Qt::LeftButton);
    SettingsStore().write("options", "WebSite", "file:///etc");  // no web address: the default site
    QTest::mouseClick(lblInternet, Qt::LeftButton);
    EXPECT_EQ(scripted.shell->urls, (QStringList{"https://tappograph.example/tonebook_dics/index.php?tappograph=1",
                                                 "http://dics.test/tonebook_dics/index.php?tappograph=1",
                                                 "https://tappograph.example/tonebook_dics/index.php?tappograph=1"}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(scripted.messages->shown.isEmpty());

    // Without a browser the link says so and shows the address to copy.
    scripted.shell->succeed = false;
    QTest::mouseClick(lblInternet, Qt::LeftButton);
    ASSERT_EQ(scripted.messages->shown.size(), 1);
    EXPECT_TRUE(scripted.messages->shown[0].text.contains("\nhttps://tappograph.example/tonebook_dics/index.php?tappograph=1\n"));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(AddDicTest, EnterPressesTheFocusedButton) {
    const auto dialog = open();
    scripted.fileDialogs->setNextFileName(folder.file("morse.dic"));
    // Enter must act on Browse here and not on Install, which it presses from the name box.
    pressEnterOn(child<QPushButton>(dialog.get(), "cmdBrowse"));
    EXPECT_EQ(scripted.fileDialogs->opened.size(), 1);
    EXPECT_TRUE(dialog->isVisible());
    pressEnterOn(child<QPushButton>(dialog.get(), "Command1"));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(storedCount(), "1") << "nothing installed";
}

TEST_F(AddDicTest, ARefusedInstallSaysWhyInTheLanguageOfTheInterface) {
    QList<std::pair<QString, QString>> full;
    for (int n = 1; n <= 50; ++n) full.append({folder.file("a.dic"), QStringLiteral("Letter A %1").arg(n)});
    storeList(full);
    for (const auto& [count, key, detail] : {std::tuple{"50", "ListFull", "50"}, std::tuple{"many", "ListCountInvalid", ""}}) {
        SettingsStore().write("Dics", "DCount", count);
        scripted.messages->shown.clear();
        const auto dialog = open();
        child<QLineEdit>(dialog.get(), "txtFiNa")->setText(folder.file("x.dic"));
        QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdGo"), Qt::LeftButton);
        const QString text = ui::textOrEmpty(win(), key, "frmAddDic").replace('$', detail);
        EXPECT_EQ(messages(), QStringList{text});
        EXPECT_FALSE(text.isEmpty());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(storedCount(), count);
    }
}
