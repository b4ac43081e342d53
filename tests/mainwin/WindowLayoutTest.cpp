// Every window of the program laid out at a 640x480 screen's size, at its least size and at the
// size it opens at, in both languages: no control the user sees lies outside its window (or the
// part of the window that holds it), and no two controls side by side cover each other.
#include "support/DialogFixture.h"
#include "support/ProgramDialogs.h"

#include "HelpViewer.h"
#include "mainwin/DictionarySelector.h"
#include "mainwin/WindowPlace.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/DialogSize.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>

namespace {

const QString Name41 = QStringLiteral("International Morse, Latin letters (ITU)");
const QString Name140 = QString(QStringLiteral("Russian and Latin letters with the figures, the signs and the "
                                               "national letters of Eastern Europe, for long lists of words "
                                               "(one)"))
                            .leftJustified(140, u'x');

// Widgets drawn inside a compound control (a pane's viewport and scroll bars, a spin box's
// line) belong to it, not to the layout of the window.
bool isCompound(const QWidget* widget) {
    return qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget);
}

QList<QWidget*> shownChildren(QWidget* parent) {
    QList<QWidget*> shown;
    for (QObject* object : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && !widget->isWindow() && !widget->isHidden() && !qobject_cast<QSizeGrip*>(widget)) {
            shown.append(widget);
        }
    }
    return shown;
}

QString describe(const QWidget* widget) {
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName();
    const QRect r = widget->geometry();
    return QStringLiteral("%1 (%2,%3 %4x%5)").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The faults of the layout under `parent`, one line each.
void collectFaults(QWidget* parent, QStringList& faults) {
    const QList<QWidget*> children = shownChildren(parent);
    for (int i = 0; i < children.size(); ++i) {
        QWidget* child = children[i];
        if (child->width() <= 0 || child->height() <= 0) continue;
        if (!parent->rect().contains(child->geometry())) {
            faults << describe(child) + QStringLiteral(" outside ") + describe(parent);
        }
        for (int j = i + 1; j < children.size(); ++j) {
            if (children[j]->width() > 0 && children[j]->height() > 0 &&
                child->geometry().intersects(children[j]->geometry())) {
                faults << describe(child) + QStringLiteral(" covers ") + describe(children[j]);
            }
        }
        if (!isCompound(child)) collectFaults(child, faults);
    }
}

::testing::AssertionResult laidOut(QWidget* window) {
    QApplication::processEvents();
    QStringList faults;
    collectFaults(window, faults);
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QStringLiteral("at %1x%2: ").arg(window->width()).arg(window->height())
                                            .toStdString()
                                         << faults.join(u'\n').toStdString();
}

// A 640x480 screen, less its title bar, frame and panel.
QSize smallScreenRoom(QDialog* dialog) { return ui::roomForDialogs(dialog); }

// The dialogs with lists, which the user may make larger.
bool hasLists(const QString& dialog) {
    // The keying timing's picture scrolls like a list, and the progress charts grow with the window.
    return QStringList{"font", "dictionary manager", "dictionary editor", "print", "keying timing", "practice progress"}
        .contains(dialog);
}

class WindowLayoutTest : public DialogTest {
protected:
    void startIn(const char* language) {
        SettingsStore().write("Settings", "UIlanguage", language);
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    }
    void SetUp() override {
        DialogTest::SetUp();
        const QString data = QDir(testing_support::sourceDir()).filePath("data");
        ASSERT_TRUE(QFile::copy(QDir(data).filePath("ru.ini"), folder.file("ru.ini")));
        const QString a = folder.file("a.dic");
        storeList({{a, "Letter A"}, {a, Name41}, {a, Name140}});
    }
};

}  // namespace

TEST_F(WindowLayoutTest, TheMainWindowFitsAtEverySizeInEitherLanguage) {
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        startIn(language);
        const QSize opened = win().size();
        EXPECT_LE(win().minimumWidth(), 640 - 16);
        EXPECT_LE(win().minimumHeight(), 480 - 64);
        for (const QSize size : {opened, QSize(640 - 16, 480 - 64), win().minimumSize(), QSize(500, 400)}) {
            win().resize(size);
            EXPECT_TRUE(laidOut(&win()));
        }
        window->hide();
        window.reset();
    }
}

TEST_F(WindowLayoutTest, TheSelectorCutsLongNamesShortAndShowsThemWholeInItsTipAndList) {
    startIn("en");
    win().resize(640 - 16, 480 - 64);
    QApplication::processEvents();
    auto* selector = widget<DictionarySelector>("cmbDic");
    for (int row = 0; row < 3; ++row) {
        const QString name = selector->itemText(row);
        SCOPED_TRACE(name.toStdString());
        selector->setCurrentIndex(row);
        EXPECT_EQ(selector->itemData(row, Qt::ToolTipRole).toString(), name) << "the list's tip";
        EXPECT_TRUE(selector->toolTipText().startsWith(name + u'\n'));
        EXPECT_TRUE(selector->toolTipText().endsWith(selector->toolTip())) << "the description stays";
        const bool fits = selector->fontMetrics().horizontalAdvance(name) < selector->width() / 2;
        EXPECT_EQ(selector->shownText() == name, fits);
        if (!fits) {
            EXPECT_TRUE(selector->shownText().endsWith(QChar(0x2026)));
        }
    }
}

TEST_F(WindowLayoutTest, EveryDialogFitsASmallScreenAndTheOnesWithListsAreResizable) {
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        startIn(language);
        for (const testing_support::DialogCase& c : testing_support::kDialogs) {
            SCOPED_TRACE(c.name);
            QPointer<QDialog> dialog = c.open(win());
            ASSERT_TRUE(dialog);
            const QSize room = smallScreenRoom(dialog);
            EXPECT_LE(dialog->width(), room.width());
            EXPECT_LE(dialog->height(), room.height());
            EXPECT_TRUE(laidOut(dialog));
            const bool resizable = dialog->minimumSize() != dialog->maximumSize();
            EXPECT_EQ(resizable, hasLists(QString::fromLatin1(c.name)));
            if (resizable) {
                for (const QSize size : {room, dialog->minimumSize()}) {
                    dialog->resize(size);
                    EXPECT_TRUE(laidOut(dialog));
                }
            }
            dialog->hide();
            delete dialog.data();
        }
        window->hide();
        window.reset();
    }
}

// The other windows open within a small screen, and fit it also with the most text they show.
TEST_F(WindowLayoutTest, TheOtherWindowsOpenWithinASmallScreenAndFitAtItsSize) {
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        startIn(language);
        const QSize room = QSize(640, 480).boundedTo(win().screen()->availableGeometry().size()) - QSize(16, 64);
        for (const testing_support::WindowCase& c : testing_support::kWindows) {
            SCOPED_TRACE(c.name);
            QWidget* opened = c.open(win());
            ASSERT_TRUE(opened);
            EXPECT_LE(opened->width(), room.width());
            EXPECT_LE(opened->height(), room.height());
            for (const QSize size : {opened->size(), room}) {
                opened->resize(size);
                EXPECT_TRUE(laidOut(opened));
            }
            if (c.fillUp) {
                c.fillUp(opened);
                QApplication::processEvents();
                EXPECT_LE(opened->minimumSizeHint().height(), room.height()) << "filled";
                EXPECT_LE(opened->height(), room.height()) << "filled";
                EXPECT_TRUE(laidOut(opened));
            }
        }
        window->hide();
        window.reset();
    }
}

TEST_F(WindowLayoutTest, TheHelpViewerOpensInsideTheScreenAndFitsASmallOne) {
    HelpArchive archive;
    archive.files.insert(QStringLiteral("index.html"), "<html><body><h1>Help</h1><p>Text</p></body></html>");
    HelpViewer viewer(archive, QStringLiteral("TappographHelpen.7z"));
    viewer.show();
    const QSize available = viewer.screen()->availableGeometry().size();
    EXPECT_LE(viewer.width(), available.width());
    EXPECT_LE(viewer.height(), available.height());
    for (const QSize size : {viewer.size(), QSize(640 - 16, 480 - 64)}) {
        viewer.resize(size);
        EXPECT_TRUE(laidOut(&viewer));
    }
}

TEST_F(WindowLayoutTest, TheWindowOpensOnTheScreenAndComesBackWhereTheUserLeftIt) {
    startIn("en");
    const QRect available = win().screen()->availableGeometry();
    EXPECT_TRUE(available.contains(win().geometry()));
    EXPECT_GE(win().width(), available.width() * 2 / 3 - 1);
    EXPECT_GE(win().height(), available.height() * 2 / 3 - 1);
    EXPECT_NEAR(win().geometry().center().x(), available.center().x(), 2);

    const QRect left(available.topLeft() + QPoint(30, 40), QSize(520, 380));
    win().setGeometry(left);
    QApplication::processEvents();
    ASSERT_TRUE(win().close());
    window.reset();
    startIn("en");
    EXPECT_EQ(win().geometry(), left);
}

// Where the window opens and where a stored place is brought back to, on screens from small to
// large: always inside the free area, never below the least size.
TEST(WindowPlaceTest, PlacesStayInsideTheScreensFreeArea) {
    const QSize design(718, 375), least(400, 300);
    struct Case {
        QRect available;
        QRect expectedFirst;
    } cases[] = {
        {QRect(0, 0, 640, 480), QRect(0, 52, 640, 375)},         // the design's height, the screen's width
        {QRect(0, 24, 1280, 876), QRect(213, 170, 853, 584)},     // two thirds, in the middle
        {QRect(0, 0, 2560, 1600), QRect(426, 266, 1707, 1067)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowplace::firstPlace(c.available, design, least), c.expectedFirst);
    }
    const QRect screen(0, 0, 1280, 900);
    struct Kept {
        QRect stored, expected;
    } kept[] = {
        {QRect(100, 100, 600, 400), QRect(100, 100, 600, 400)},    // inside: as it was
        {QRect(2000, 1500, 600, 400), QRect(680, 500, 600, 400)},  // on a screen no longer there
        {QRect(-50, -20, 3000, 2000), QRect(0, 0, 1280, 900)},     // larger than the screen
        {QRect(10, 10, 100, 50), QRect(10, 10, 400, 300)},         // smaller than the least size
    };
    for (const Kept& k : kept) EXPECT_EQ(windowplace::keptWithin(k.stored, screen, least), k.expected);
}
