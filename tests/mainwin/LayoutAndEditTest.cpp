#include "support/MainWindowFixture.h"

#include "platform/settings/SettingsStore.h"
#include "platform/ui/Twips.h"
#include "platform/ui/pane/TextPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QDir>
#include <QDateTime>
#include <QLocale>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

TEST_F(MainWindowTest, ResizeKeepsTwoEqualHalvesAndTheStripAtTheRight) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QWidget* inner = win().centralWidget();
    for (const QSize size : {QSize(900, 600), QSize(300, 401), QSize(120, 30)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        win().resize(size);
        QApplication::processEvents();
        const int W = inner->width();
        const int H = inner->height();
        EXPECT_EQ(top()->geometry(), QRect(0, 0, W, H / 2));
        EXPECT_EQ(widget<QFrame>("fraMorz")->geometry(), QRect(0, H / 2, W, H - H / 2));
        int strip = 0;  // below the strip's lowest control, however many rows it needs
        for (QWidget* control : widget<QFrame>("fraMorz")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control != bottom() && !control->isHidden()) strip = std::max(strip, control->geometry().bottom() + 1);
        }
        EXPECT_EQ(bottom()->geometry(), QRect(0, strip, W, std::max(0, H - H / 2 - strip)))
            << "the lower pane ends at the bottom edge";
        EXPECT_EQ(widget<QToolButton>("optA")->geometry().right(), W - 1);
        EXPECT_EQ(widget<QToolButton>("optB")->geometry().right(), W - 1);
        EXPECT_GE(widget<QComboBox>("cmbDic")->x(), twipsToPixels(960, &win())) << "the strip keeps its places";
    }
}

// In either language, with the shipped dictionaries' names: every control of the strip shows
// its whole text, none overlaps the next, and the controls without a caption tell what they do.
TEST_F(MainWindowTest, TheStripFitsItsTextsInEitherLanguage) {
    const QString data = QDir(testing_support::sourceDir()).filePath("data");
    ASSERT_TRUE(QFile::copy(QDir(data).filePath("ru.ini"), folder.file("ru.ini")));
    // Both entries may name the same file because only the display names matter here: they decide
    // how wide the combo box has to be.
    storeList({{folder.file("a.dic"), "Russian-Latin (RuEnT)"}, {folder.file("a.dic"), "International (ITU, Latin letters)"}});
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        SettingsStore().write("Settings", "UIlanguage", language);
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        const char* order[] = {"lblDic", "cmbDic", "chkRevert", "cmdDic", "chkPros", "chkCompact", "Line1",
                               "chkEnableKey", "Key", "txtWPM", "sbWPM", "lblWPM"};
        int end = 0;
        for (const char* name : order) {
            SCOPED_TRACE(name);
            QWidget* control = widget<QWidget>(name);
            // `end` is the last pixel column of the previous control, so the check has a small
            // tolerance: after a control ending at column 99, the next may start at 98 or later.
            EXPECT_GE(control->x() + 1, end) << "overlaps the control before it";
            if (qobject_cast<QLabel*>(control) || qobject_cast<QComboBox*>(control)) {
                EXPECT_GE(control->width(), control->sizeHint().width()) << "its text is cut off";
            }
            end = control->geometry().right();
        }
        EXPECT_TRUE(widget<QLabel>("lblDic")->text().endsWith(':'));
        for (const char* name : {"cmbDic", "chkCompact", "txtWPM", "sbWPM", "optA", "optB", "chkEnableKey"}) {
            EXPECT_FALSE(widget<QWidget>(name)->toolTip().isEmpty()) << name;
        }
        window->hide();
    }
}

TEST_F(MainWindowTest, EditCommandsWorkOnThePaneThatLastHadTheFocus) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(bottom(), ".- .-");
    // The focus moves to a control that is not a pane, so the commands below have to remember the
    // lower pane.
    widget<QComboBox>("cmbDic")->setFocus();
    QApplication::processEvents();

    QApplication::clipboard()->setText("a");
    QTest::keySequence(&win(), QKeySequence(Qt::CTRL | Qt::Key_V));
    // The pasted letter is upper-cased. Both codes read as A, the space stays, and the pasted A,
    // which is no code, passes through unchanged, giving "A AA".
    EXPECT_EQ(bottom()->toPlainText(), ".- .-A") << "pasted into the lower pane";
    EXPECT_EQ(top()->toPlainText(), "A AA") << "and converted";

    action("mnuEditSelectall")->trigger();
    action("mnuCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), ".- .-A");
    action("mnuCut")->trigger();
    EXPECT_EQ(bottom()->toPlainText(), "");
    EXPECT_EQ(top()->toPlainText(), "");

    // Nothing selected: an empty text on the clipboard, and the pane as it was.
    typeInto(bottom(), ".-");
    action("mnuCut")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "");
    EXPECT_EQ(bottom()->toPlainText(), ".-");
    // The clipboard now holds an empty text, so pasting it leaves the pane alone.
    action("mnuPaste")->trigger();
    EXPECT_EQ(bottom()->toPlainText(), ".-");
}

TEST_F(MainWindowTest, SelectAllInAnEmptyPaneSelectsNothingAndDateGoesAtTheCaret) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    top()->setFocus();
    action("mnuEditSelectall")->trigger();
    EXPECT_FALSE(top()->textCursor().hasSelection());

    action("mnuEditPasteDT")->trigger();
    const QString stamp = top()->toPlainText();
    // The year modulo 100 is found in a two-digit and a four-digit year alike: 2031 gives 31,
    // which occurs in both forms.
    EXPECT_TRUE(stamp.contains(QString::number(QDate::currentDate().year() % 100))) << stamp.toStdString();
    EXPECT_FALSE(bottom()->toPlainText().isEmpty()) << "the insertion ran a pass";
}

// The date and time are written in the ways of the interface language, whatever the locale
// the program started with.
TEST_F(MainWindowTest, InsertDateAndTimeWritesInTheWaysOfTheInterfaceLanguage) {
    const QString data = QDir(testing_support::sourceDir()).filePath("data");
    ASSERT_TRUE(QFile::copy(QDir(data).filePath("ru.ini"), folder.file("ru.ini")));
    const QLocale before;
    for (const char* language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        SettingsStore().write("Settings", "UIlanguage", language);
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        action("mnuEditPasteDT")->trigger();
        const QLocale ways{QString::fromLatin1(language)};
        const QString date = ways.toString(QDate::currentDate(), QLocale::ShortFormat).toUpper();
        EXPECT_TRUE(top()->toPlainText().startsWith(date + u' ')) << top()->toPlainText().toStdString();
        window->hide();
        window.reset();
    }
    QLocale::setDefault(before);
}

// Paste and Insert Date and Time are each one undo step, with lower-case letters too, and the
// typing before them stays undoable on its own.
TEST_F(MainWindowTest, PasteAndInsertDateTimeAreOneUndoStepEach) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "a");
    QGuiApplication::clipboard()->setText("b c");
    widget<QComboBox>("cmbDic")->setFocus();  // Ctrl+V outside the pane reaches it too
    QTest::keySequence(widget<QComboBox>("cmbDic"), QKeySequence(Qt::CTRL | Qt::Key_V));
    ASSERT_EQ(top()->toPlainText(), "AB C");
    action("mnuEditPasteDT")->trigger();
    // "AB C" takes four characters, so the stamp starts at index 4.
    const QString stamp = top()->toPlainText().mid(4);
    ASSERT_FALSE(stamp.isEmpty());
    // The pane upper-cases what is inserted, so the zone abbreviation is compared in upper case.
    EXPECT_TRUE(stamp.endsWith(QDateTime::currentDateTime().timeZoneAbbreviation().toUpper())) << stamp.toStdString();

    // The steps come back in reverse order: the stamp, then the paste, then the typed letter. The
    // lower pane follows, so it shows the code of the lone A after the second undo.
    action("mnuEditUndo")->trigger();
    EXPECT_EQ(top()->toPlainText(), "AB C");
    action("mnuEditUndo")->trigger();
    EXPECT_EQ(top()->toPlainText(), "A");
    EXPECT_EQ(bottom()->toPlainText(), ".-");
    action("mnuEditUndo")->trigger();
    EXPECT_EQ(top()->toPlainText(), "");
}

TEST_F(MainWindowTest, MenuBarHasEveryItemWithItsShortcut) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    // An empty key sequence states that the item has no shortcut, and it is compared like the
    // others, so a shortcut added to such an item fails the test.
    const std::pair<const char*, QKeySequence> items[] = {
        {"mnuFileNew", QKeySequence("Ctrl+N")},    {"mnuFileOpen", QKeySequence("Ctrl+O")},
        {"mnuFileSave", QKeySequence("Ctrl+S")},   {"mnuFileSaveAs", {}},
        {"mnuFilePrint", QKeySequence("Ctrl+P")},  {"mnuFileExit", {}},
        {"mnuEditUndo", QKeySequence("Ctrl+Z")},   {"mnuCut", QKeySequence("Ctrl+X")},
        {"mnuCopy", QKeySequence("Ctrl+C")},       {"mnuPaste", QKeySequence("Ctrl+V")},
        {"mnuEditPasteDT", {}},                    {"mnuEditFind", QKeySequence("Ctrl+F")},
        {"mnuEditSelectall", QKeySequence("Ctrl+A")}, {"mnuViewOptions", {}},
        {"mnuProsigns", QKeySequence("Ctrl+U")},   {"mnuDicMan", {}},
        {"mnuViewSetFont", {}},                    {"mnuHelpHelp", QKeySequence("F1")},
        {"mnuPhpBB", {}},                          {"mnuBug", {}},
        {"mnuHelpAbout", {}},
    };
    for (const auto& [name, shortcut] : items) {
        auto* action = win().findChild<QAction*>(name);
        // This has to be an assertion that ends the test, because the next lines dereference the
        // pointer.
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->shortcut(), shortcut) << name;
        EXPECT_FALSE(action->text().isEmpty()) << name;
    }
}
