#include "font/FontDialog.h"
#include "platform/ui/pane/TextPane.h"
#include "support/MainWindowFixture.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

class FontDialogTest : public MainWindowTest {
protected:
    // Makes a new dialog on the current window, so start() must come first. A failed wait is
    // reported with EXPECT, because the fatal ASSERT form cannot be used in a function that
    // returns a value.
    std::unique_ptr<FontDialog> openDialog() {
        auto dialog = std::make_unique<FontDialog>(win());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    // The selection makes the first key replace the old text. The field passes through each
    // shorter text on the way, "1" before "14", and an empty text sends no key and changes
    // nothing.
    static void retype(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // The fallback "?" marks a key that has not been written, so a test can tell "nothing stored"
    // from a stored value.
    QString stored(const QString& key) { return win().settings().read(keys::section::Options, key, QStringLiteral("?")); }
};

TEST_F(FontDialogTest, OkThenCancelKeepsTheNewFontInBothPanesAndInTheStore) {
    start();
    auto dialog = openDialog();
    EXPECT_EQ(dialog->txtFoNa->text(), win().activePane()->font().family());
    EXPECT_FALSE(dialog->previewFont().bold());
    retype(dialog->txtFoNa, QStringLiteral("DejaVu Serif"));
    retype(dialog->txtSize, QStringLiteral("14"));
    QTest::mouseClick(dialog->chkBold, Qt::LeftButton);
    QTest::mouseClick(dialog->chkUnderlined, Qt::LeftButton);
    QTest::mouseClick(dialog->cmdMain, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());  // Ok applies; the dialog stays
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    for (ui::TextPane* pane : {top(), bottom()}) {
        EXPECT_EQ(pane->font().family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(pane->font().pointSizeF(), 14.0);
        EXPECT_TRUE(pane->font().bold());
        EXPECT_TRUE(pane->font().underline());
        EXPECT_FALSE(pane->font().italic());
    }
    EXPECT_EQ(stored(keys::FontN), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(stored(keys::FontS), QStringLiteral("14"));

    // The next start takes name and size back, in the regular style.
    dialog.reset();
    window.reset();
    start();
    EXPECT_EQ(top()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(bottom()->font().pointSizeF(), 14.0);
    EXPECT_FALSE(top()->font().bold());
}

// A name that no installed font bears stays the name, in the store and in the dialog; the panes
// and the preview show the system's fixed-pitch font in its place, which keeps Morse's gaps.
TEST_F(FontDialogTest, AFontThatIsNotInstalledKeepsItsNameAndShowsTheSystemsFixedFont) {
    SettingsStore().write(keys::section::Options, keys::FontN, QStringLiteral("No Such Font CYR"));
    start();
    const QString fixedFace = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    for (ui::TextPane* pane : {top(), bottom()}) {
        EXPECT_EQ(pane->font().family(), QStringLiteral("No Such Font CYR"));
        EXPECT_EQ(QFontInfo(pane->font()).family(), fixedFace);
        EXPECT_TRUE(evenMorseWidths(pane->font()));
    }

    auto dialog = openDialog();
    EXPECT_EQ(dialog->txtFoNa->text(), QStringLiteral("No Such Font CYR"));
    retype(dialog->txtFoNa, QStringLiteral("Another Missing Face"));
    EXPECT_EQ(QFontInfo(dialog->previewFont()).family(), fixedFace);
    QTest::mouseClick(dialog->cmdMain, Qt::LeftButton);
    EXPECT_EQ(stored(keys::FontN), QStringLiteral("Another Missing Face"));
    EXPECT_EQ(top()->font().family(), QStringLiteral("Another Missing Face"));
    EXPECT_TRUE(evenMorseWidths(top()->font()));
    EXPECT_TRUE(evenMorseWidths(bottom()->font()));
}

TEST_F(FontDialogTest, EnterOnAFocusedButtonPressesItAndElsewhereApplies) {
    start();
    const QFont before = top()->font();
    auto dialog = openDialog();
    retype(dialog->txtSize, QStringLiteral("15"));
    // Enter toggles the focused style button without applying the pending size of 15; Enter on
    // Cancel then closes the dialog, and that size is dropped.
    pressEnterOn(dialog->chkBold);
    EXPECT_TRUE(dialog->chkBold->isChecked());
    pressEnterOn(dialog->cmdCancel);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(top()->font(), before) << "nothing applied";
    EXPECT_EQ(stored(keys::FontS), QStringLiteral("?")) << "nothing stored";

    auto again = openDialog();
    retype(again->txtSize, QStringLiteral("15"));
    // In a text field Enter acts as Ok does: the font is applied and stored, and the dialog stays
    // open.
    pressEnterOn(again->txtSize);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(top()->font().pointSizeF(), 15.0);
    EXPECT_EQ(stored(keys::FontS), QStringLiteral("15"));
}

TEST_F(FontDialogTest, ASizeThatIsNotANumberLeavesThePreviewsSize) {
    start();
    auto dialog = openDialog();
    retype(dialog->txtSize, QStringLiteral("12"));
    ASSERT_EQ(dialog->previewFont().pointSizeF(), 12.0);
    for (const QString& size : {QStringLiteral("AB"), QStringLiteral("0"), QStringLiteral("-3"), QString()}) {
        dialog->txtSize->selectAll();
        // Typing an empty string would send no key and leave the old text, so the field is emptied
        // with Backspace.
        if (size.isEmpty()) QTest::keyClick(dialog->txtSize, Qt::Key_Backspace);
        else QTest::keyClicks(dialog->txtSize, size);
        EXPECT_EQ(dialog->previewFont().pointSizeF(), 12.0) << size.toStdString();
    }
    // A good size is taken again after the bad ones, and none of them brought up a message.
    retype(dialog->txtSize, QStringLiteral("9.5"));
    EXPECT_EQ(dialog->previewFont().pointSizeF(), 9.5);
    EXPECT_TRUE(messages().isEmpty());
}

// Only the sizes that the next start takes back can be chosen: 1 to 200 points.
TEST_F(FontDialogTest, ASizeOutsideOneToTwoHundredPointsIsNotTaken) {
    start();
    auto dialog = openDialog();
    retype(dialog->txtSize, QStringLiteral("12"));
    const QString before = stored(keys::FontS);
    const QString refused = QStringLiteral("The font size must be a number from 1 to 200.");
    for (const QString& size : {QStringLiteral("0.5"), QStringLiteral("200.5"), QStringLiteral("201"), QStringLiteral("1638")}) {
        SCOPED_TRACE(size.toStdString());
        dialog->txtSize->setText(size);  // pasted whole: typed, "1638" would pass through 163
        EXPECT_EQ(dialog->previewFont().pointSizeF(), 12.0);
        scripted.messages->shown.clear();
        pressEnterOn(dialog->txtSize);  // OK refuses it, says why and puts the preview's size back
        EXPECT_EQ(messages(), QStringList{refused});
        EXPECT_EQ(dialog->txtSize->text(), QStringLiteral("12"));
        EXPECT_EQ(stored(keys::FontS), before);
    }
    // Typed as a user would: the box is checked when it is left, not while the number is typed.
    scripted.messages->shown.clear();
    dialog->txtSize->setFocus(Qt::TabFocusReason);
    dialog->txtSize->selectAll();
    QTest::keyClick(dialog->txtSize, Qt::Key_Backspace);
    QTest::keyClicks(dialog->txtSize, QStringLiteral("300"));
    EXPECT_TRUE(messages().isEmpty());
    QTest::keyClick(dialog->txtSize, Qt::Key_Tab);
    EXPECT_EQ(messages(), QStringList{refused});
    EXPECT_EQ(dialog->txtSize->text(), QStringLiteral("30"));  // the preview followed "30" on the way
    scripted.messages->shown.clear();
    for (const QString& size : {QStringLiteral("1"), QStringLiteral("200")}) {
        retype(dialog->txtSize, size);
        pressEnterOn(dialog->txtSize);
        EXPECT_EQ(stored(keys::FontS), size);
    }

    dialog.reset();
    window.reset();
    start();
    EXPECT_EQ(top()->font().pointSizeF(), 200.0) << "the next start takes the largest size back";
}

TEST_F(FontDialogTest, AListEntryGoesIntoTheNameFieldAndThePreview) {
    start();
    // The names are given out of order and before the dialog opens. Sorted, they run Sans, Sans
    // Mono, Serif, which puts the Mono entry at index 1.
    scripted.printing->fontNames = {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans"),
                                    QStringLiteral("DejaVu Sans Mono")};
    auto dialog = openDialog();
    ASSERT_EQ(dialog->lstFonts->count(), 3);
    EXPECT_EQ(dialog->lstFonts->item(0)->text(), QStringLiteral("DejaVu Sans"));  // sorted
    EXPECT_TRUE(dialog->lstFonts->selectedItems().isEmpty());
    QListWidgetItem* mono = dialog->lstFonts->item(1);
    // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and not
    // to the list itself.
    QTest::mouseClick(dialog->lstFonts->viewport(), Qt::LeftButton, {},
                      dialog->lstFonts->visualItemRect(mono).center());
    EXPECT_EQ(dialog->txtFoNa->text(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(dialog->previewFont().family(), QStringLiteral("DejaVu Sans Mono"));
}

// The bracketed part is cut from a family name before duplicates are dropped, so four names become
// two entries.
TEST_F(FontDialogTest, EachFamilyIsListedOnceAndThePreviewShowsTheSampleInMorse) {
    const QString data = QDir(testing_support::sourceDir()).filePath(QStringLiteral("data"));
    ASSERT_TRUE(QFile::copy(QDir(data).filePath(QStringLiteral("RuEnT.dic")), folder.file(QStringLiteral("RuEnT.dic"))));
    ASSERT_TRUE(QFile::copy(QDir(data).filePath(QStringLiteral("ru.ini")), folder.file(QStringLiteral("ru.ini"))));
    start();
    scripted.printing->fontNames = {QStringLiteral("Courier [Adobe]"), QStringLiteral("Courier [Bitstream]"),
                                    QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans [Foundry]")};
    auto dialog = openDialog();
    QStringList listed;
    for (int i = 0; i < dialog->lstFonts->count(); ++i) listed.append(dialog->lstFonts->item(i)->text());
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Courier"), QStringLiteral("DejaVu Sans")}));
    // The last line is the first word of the sample in Morse, here WHAT: one space between signs,
    // three between letters.
    EXPECT_EQ(dialog->txtExample->toPlainText(),
              QStringLiteral("WHAT HATH GOD WROUGHT\nПРОВЕРКА РУССКИХ БУКВ\n. - -   . . . .   . -   -"));

    // The language is changed while the window runs; the next dialog opened picks it up, and its
    // Morse line spells ПРОВЕРКА.
    win().settings().write(keys::section::Settings, keys::UIlanguage, QStringLiteral("ru"));
    auto russian = openDialog();
    EXPECT_EQ(russian->txtExample->toPlainText().section(u'\n', -1),
              QStringLiteral(". - - .   . - .   - - -   . - -   .   . - .   - . -   . -"));
}

// The bold button's letter follows its translated tip: "Bold" gives B, "Жирный текст" gives Ж. One
// window serves both languages, as each pass writes the setting before it opens a new dialog.
TEST_F(FontDialogTest, StyleButtonsShowTheFirstLetterOfTheirTextsInEitherLanguage) {
    struct Case {
        QString language;
        QString bold, boldTip, preview, title;
    };
    const QString data = QDir(testing_support::sourceDir()).filePath(QStringLiteral("data"));
    ASSERT_TRUE(QFile::copy(QDir(data).filePath(QStringLiteral("ru.ini")), folder.file(QStringLiteral("ru.ini"))));
    start();
    for (const Case& c : {Case{QStringLiteral("en"), QStringLiteral("B"), QStringLiteral("Bold"),
                               QStringLiteral("WHAT HATH GOD WROUGHT"), QStringLiteral("Font")},
                          Case{QStringLiteral("ru"), QStringLiteral("Ж"), QStringLiteral("Жирный текст"),
                               QStringLiteral("ПРОВЕРКА РУССКИХ БУКВ"), QStringLiteral("Выбор шрифта")}}) {
        win().settings().write(keys::section::Settings, keys::UIlanguage, c.language);
        auto dialog = openDialog();
        EXPECT_EQ(dialog->windowTitle(), c.title);
        EXPECT_EQ(dialog->chkBold->text(), c.bold);
        EXPECT_EQ(dialog->chkBold->toolTip(), c.boldTip);
        EXPECT_TRUE(dialog->txtExample->toPlainText().startsWith(c.preview) ||
                    dialog->txtExample->toPlainText().contains(c.preview));
        EXPECT_EQ(dialog->chkItalic->text().size(), 1);
    }
}

}  // namespace
