// The add-dictionary dialog on the real main window.
#include "support/DialogFixture.h"

#include "dictionaries/LinkLabel.h"
#include "dictionaries/AddDictionaryDialog.h"
#include "platform/settings/SettingsStore.h"

#include <QLineEdit>
#include <QPushButton>

class AddDicTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    }
    // The dialog as the manager opens it: loaded afresh, then shown.
    std::unique_ptr<AddDictionaryDialog> open() {
        auto dialog = std::make_unique<AddDictionaryDialog>(win());
        dialog->Load();
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
};

TEST_F(AddDicTest, InstallWithNoCountWritesEntryOne) {
    SettingsStore().remove("Dics", "DCount");
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), ui::textOrEmpty(win(), "Title", "frmadddic"));
    auto* txtFiNa = child<QLineEdit>(dialog.get(), "txtFiNa");
    EXPECT_EQ(txtFiNa->text(), ui::textOrEmpty(win(), "txtFiNa", "frmadddic"));

    const QString chosen = folder.file("morse.dic");
    scripted.fileDialogs->setNextFileName(chosen);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdBrowse"), Qt::LeftButton);
    ASSERT_EQ(scripted.fileDialogs->opened.size(), 1);
    EXPECT_EQ(scripted.fileDialogs->opened[0].filter, ui::textOrEmpty(win(), "Mask", "frmAddDic"));
    EXPECT_EQ(txtFiNa->text(), chosen);

    auto* txtTitle = child<QLineEdit>(dialog.get(), "txtTitle");
    QTest::mouseClick(txtTitle, Qt::LeftButton);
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
    QTest::mouseClick(cmdBrowse, Qt::LeftButton);  // cancelled
    EXPECT_EQ(txtFiNa->text(), "");
    scripted.fileDialogs->setNextFileName(folder.file("x.dic"));
    QTest::mouseClick(cmdBrowse, Qt::LeftButton);
    QTest::mouseClick(cmdBrowse, Qt::LeftButton);  // cancelled
    EXPECT_EQ(txtFiNa->text(), folder.file("x.dic"));

    QTest::mouseClick(child<QPushButton>(dialog.get(), "Command1"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(storedCount(), "1");
    EXPECT_EQ(storedFile(2), "<none>");
}

TEST_F(AddDicTest, UntouchedBoxesAreStoredAsTheyStand) {
    const auto dialog = open();
    QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdGo"), Qt::LeftButton);
    EXPECT_EQ(storedFile(2), ui::textOrEmpty(win(), "txtFiNa", "frmadddic"));
    EXPECT_EQ(storedName(2), ui::textOrEmpty(win(), "txtTitle", "frmadddic"));
    EXPECT_EQ(storedCount(), "2");
}

TEST_F(AddDicTest, CatalogueLinkOpensThePageOnTheStoredWebSite) {
    const auto dialog = open();
    auto* lblInternet = child<LinkLabel>(dialog.get(), "lblInternet");
    EXPECT_EQ(lblInternet->toolTip(), ui::textOrEmpty(win(), "lblInternetTT", "frmadddic"));
    QTest::mouseClick(lblInternet, Qt::LeftButton);
    SettingsStore().write("options", "WebSite", "http://dics.test/");
    QTest::mouseClick(lblInternet, Qt::LeftButton);
    EXPECT_EQ(scripted.shell->urls, (QStringList{"https://tappograph.example/tonebook_dics/index.php?tappograph=1",
                                                 "http://dics.test/tonebook_dics/index.php?tappograph=1"}));
    EXPECT_TRUE(dialog->isVisible());
}
