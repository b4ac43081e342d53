// One rule for the keyboard in every dialog of the program: Enter on a focused button presses
// that button (not the default one), and Escape closes the dialog and keeps nothing of what was
// changed in it.
#include "support/DialogFixture.h"

#include "platform/settings/SettingsStore.h"
#include "support/ProgramDialogs.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

using testing_support::readAll;

namespace {

using testing_support::DialogCase;
using testing_support::kDialogs;

// The buttons a user can reach with Tab: push buttons and tool buttons (a check box hands
// Enter to the default button).
QList<QAbstractButton*> reachableButtons(QDialog* dialog) {
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        const bool pushOrTool = qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button);
        if (pushOrTool && button->isVisibleTo(dialog) && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus)) {
            buttons.append(button);
        }
    }
    return buttons;
}

// Everything a user can change in the dialog, changed.
void changeEverything(QDialog* dialog) {
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
        if (box->isEnabled() && !box->isReadOnly() && box->isVisibleTo(dialog)) box->setText(box->text() + u'7');
    }
    for (QAbstractSpinBox* box : dialog->findChildren<QAbstractSpinBox*>()) {
        if (box->isEnabled()) box->stepUp();
    }
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
        if (box->isEnabled() && box->isVisibleTo(dialog)) box->click();
    }
    for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
        if (box->isEnabled() && box->count() > 1) box->setCurrentIndex((box->currentIndex() + 1) % box->count());
    }
}

// A dialog that a button opens in its turn is closed as Cancel closes it.
class NestedDialogCloser {
public:
    explicit NestedDialogCloser(const QPointer<QDialog>& underTest) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [underTest] {
            auto* nested = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (nested && nested != underTest) nested->reject();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

void closeIfOpen(QPointer<QDialog>& dialog) {
    if (dialog) {
        dialog->hide();
        delete dialog.data();
    }
}

class DialogKeysTest : public DialogTest {
protected:
    // What a dialog could store: the settings, the files of the program folder, the panes.
    struct Stored {
        QByteArray settings;
        QMap<QString, QByteArray> files;
        QString top, bottom;
        QFont font;
        bool operator==(const Stored&) const = default;
    };
    Stored stored() {
        Stored now{readAll(SettingsStore().fileName()), {}, top()->toPlainText(), bottom()->toPlainText(), top()->font()};
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) now.files[name] = readAll(folder.file(name));
        return now;
    }
};

}  // namespace

TEST_F(DialogKeysTest, EnterOnAFocusedButtonPressesThatButtonInEveryDialog) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "a");
    for (const DialogCase& c : kDialogs) {
        QPointer<QDialog> first = c.open(win());
        ASSERT_TRUE(first) << c.name;
        const int count = int(reachableButtons(first).size());
        EXPECT_GT(count, 0) << c.name;
        closeIfOpen(first);
        for (int i = 0; i < count; ++i) {
            QPointer<QDialog> dialog = c.open(win());
            ASSERT_TRUE(dialog) << c.name;
            QAbstractButton* button = reachableButtons(dialog).at(i);
            SCOPED_TRACE(std::string(c.name) + ": " + button->objectName().toStdString());
            std::vector<std::unique_ptr<QSignalSpy>> others;
            for (QAbstractButton* other : reachableButtons(dialog)) {
                if (other != button) others.push_back(std::make_unique<QSignalSpy>(other, &QAbstractButton::clicked));
            }
            QSignalSpy pressed(button, &QAbstractButton::clicked);
            const bool cancel = button->objectName() == QStringLiteral("cmdCancel");
            const Stored before = stored();
            if (cancel) changeEverything(dialog);
            {
                const NestedDialogCloser closer(dialog);
                pressEnterOn(button);
            }
            EXPECT_EQ(pressed.count(), 1) << "Enter presses the focused button";
            for (const auto& other : others) EXPECT_EQ(other->count(), 0) << "and no other one";
            if (cancel) {
                EXPECT_TRUE(stored() == before) << "Cancel keeps nothing of the changes";
            }
            closeIfOpen(dialog);
        }
    }
}

TEST_F(DialogKeysTest, EscapeClosesEveryDialogAndKeepsNothingOfItsChanges) {
    ASSERT_EQ(start(), MainWindow::StartOutcome::Show);
    typeInto(top(), "a");
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        const Stored before = stored();
        QPointer<QDialog> dialog = c.open(win());
        ASSERT_TRUE(dialog);
        changeEverything(dialog);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && dialog->isAncestorOf(focused) ? focused : dialog.data(), Qt::Key_Escape);
        EXPECT_EQ(!dialog || !dialog->isVisible(), c.escapeCloses) << "Escape closes the dialog";
        EXPECT_TRUE(stored() == before) << "and nothing is stored";
        closeIfOpen(dialog);
    }
}
