// Every control a screen reader can land on has a name, in every window of the program and in
// both interface languages, and the names follow the language when it changes.
#include "support/DialogFixture.h"
#include "support/ProgramDialogs.h"

#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPointer>

namespace {

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

QString describe(const QWidget* widget) {
    return QStringLiteral("%1 (%2)").arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
}

// A widget that can hold the keyboard focus itself (one with a focus proxy hands it on).
bool takesFocus(const QWidget* widget) {
    return widget->isVisible() && widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy();
}

// The focusable, visible controls of `window` that have no accessible name.
QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!takesFocus(widget)) continue;
        if (accessibleName(widget).trimmed().isEmpty()) unnamed << describe(widget);
    }
    return unnamed;
}

// The names of the main window's controls that a user reaches, by object name. A combo box is
// left out: Qt reads it by its chosen entry here, and by its label through a relation.
QMap<QString, QString> namesOf(QWidget* window) {
    QMap<QString, QString> names;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (takesFocus(widget) && !widget->objectName().isEmpty() && !qobject_cast<QComboBox*>(widget)) {
            names[widget->objectName()] = accessibleName(widget);
        }
    }
    return names;
}

class AccessibleNamesTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        const QString data = QDir(testing_support::sourceDir()).filePath("data");
        ASSERT_TRUE(QFile::copy(QDir(data).filePath("ru.ini"), folder.file("ru.ini")));
    }
    void chooseLanguage(const QString& code) {
        ASSERT_TRUE(SettingsStore().write(keys::section::Settings, keys::UIlanguage, code));
    }
    QToolButton* key() { return widget<QToolButton>("Key"); }
};

}  // namespace

TEST_F(AccessibleNamesTest, EveryFocusableControlOfEveryWindowHasANameInBothLanguages) {
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        chooseLanguage(QString::fromLatin1(language));
        window.reset();
        ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
        widget<QCheckBox>("chkEnableKey")->click();  // the key takes the focus only while on
        EXPECT_EQ(unnamedControls(&win()), QStringList()) << "main window";
        for (const testing_support::DialogCase& c : testing_support::kDialogs) {
            QPointer<QDialog> dialog = c.open(win());
            ASSERT_TRUE(dialog) << c.name;
            EXPECT_EQ(unnamedControls(dialog), QStringList()) << c.name;
            delete dialog.data();
        }
        for (const testing_support::WindowCase& c : testing_support::kWindows) {
            QWidget* opened = c.open(win());
            ASSERT_TRUE(opened) << c.name;
            EXPECT_EQ(unnamedControls(opened), QStringList()) << c.name;
        }
    }
}

TEST_F(AccessibleNamesTest, TheMainWindowsNamesAreReadAgainWhenTheLanguageChanges) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    widget<QCheckBox>("chkEnableKey")->click();
    const QMap<QString, QString> english = namesOf(&win());
    ASSERT_FALSE(english.isEmpty());
    chooseLanguage(QStringLiteral("ru"));
    win().languageChanged();
    const QMap<QString, QString> russian = namesOf(&win());
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        EXPECT_NE(russian.value(it.key()), it.value()) << it.key().toStdString() << " keeps its English name";
    }
}

TEST_F(AccessibleNamesTest, TheKeysNameTellsWhetherItIsDownOrUp) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    widget<QCheckBox>("chkEnableKey")->click();
    EXPECT_TRUE(accessibleName(key()).endsWith(QStringLiteral("key up"))) << accessibleName(key()).toStdString();
    QTest::keyPress(key(), Qt::Key_Space);
    EXPECT_TRUE(accessibleName(key()).endsWith(QStringLiteral("key down"))) << accessibleName(key()).toStdString();
    QTest::keyRelease(key(), Qt::Key_Space);
    EXPECT_TRUE(accessibleName(key()).endsWith(QStringLiteral("key up"))) << accessibleName(key()).toStdString();
}

// A screen reader reads the number a control shows: the speed the key's scroll bar stands for
// (its value counts down from the top), and the spin boxes of the sound options.
TEST_F(AccessibleNamesTest, SpeedControlsReadTheValueTheyShow) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    QScrollBar* bar = widget<QScrollBar>("sbWPM");
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);  // its upper arrow: faster
    const QString shown = widget<QLineEdit>("txtWPM")->text();
    ASSERT_EQ(shown, QString::number(keyPanel().scrollSpeed()));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
    ASSERT_TRUE(face && face->valueInterface());
    EXPECT_EQ(face->text(QAccessible::Value), shown);
    EXPECT_EQ(face->valueInterface()->currentValue().toInt(), shown.toInt());
    face->valueInterface()->setCurrentValue(20);
    EXPECT_EQ(keyPanel().scrollSpeed(), 20) << "set as read";
    EXPECT_EQ(face->role(), QAccessible::SpinBox);

    QPointer<QDialog> sound = testing_support::shown(new SoundSettingsDialog(win()));
    for (QAbstractSpinBox* box : sound->findChildren<QAbstractSpinBox*>()) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), box->text()) << box->objectName().toStdString();
    }
    delete sound.data();
}
