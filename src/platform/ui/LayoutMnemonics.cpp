#include "platform/ui/LayoutMnemonics.h"

#include "platform/ui/pane/TextPane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

namespace {

constexpr char16_t kLatin[] = u"QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,.`";
constexpr char16_t kCyrillic[] = u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";

// The letter a caption marks with "&", in capitals; null when it marks none.
QChar markedLetter(const QString& caption) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (mnemonic.isEmpty()) return {};
    return QChar(char16_t(mnemonic[0].key())).toUpper();
}

// The menu bar's menu, the button or the label's buddy marked with `letter`, in `window`.
bool activateMarked(QWidget* window, QChar letter) {
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget()) {
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget())) {
            for (QAction* menu : bar->actions()) {
                if (menu->isVisible() && menu->isEnabled() && markedLetter(menu->text()) == letter) {
                    bar->setActiveAction(menu);
                    return true;
                }
            }
        }
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && button->window() == window && markedLetter(button->text()) == letter) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->animateClick();
            return true;
        }
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (buddy && label->isVisible() && buddy->isEnabled() && label->window() == window &&
            markedLetter(label->text()) == letter) {
            buddy->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

bool menuMarks(const QMenu* menu, QChar letter) {
    for (const QAction* action : menu->actions()) {
        if (action->isVisible() && markedLetter(action->text()) == letter) return true;
    }
    return false;
}

bool typesText(const QObject* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const ui::TextPane*>(widget) ||
           qobject_cast<const QTextEdit*>(widget);
}

class EitherLayout : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QChar letter = key->key() > 0 && key->key() < 0xFFFF ? QChar(char16_t(key->key())).toUpper() : QChar();
        const QChar other = sameKeyInOtherLayout(letter);
        if (other.isNull()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // An open menu chooses by the letter alone; it is sent the letter of the other layout.
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if ((mods != Qt::NoModifier && mods != Qt::ShiftModifier && mods != Qt::AltModifier) ||
                menuMarks(menu, letter) || !menuMarks(menu, other)) {
                return false;
            }
            QKeyEvent same(QEvent::KeyPress, other.unicode(), key->modifiers(), QString(other));
            QCoreApplication::sendEvent(menu, &same);
            return true;
        }
        // Alt with a letter reaches the widget only when no mnemonic took it.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || widget != QApplication::focusWidget()) return false;
        if (activateMarked(widget->window(), other)) return true;
        return typesText(widget);
    }
};

}  // namespace

QChar sameKeyInOtherLayout(QChar letter) {
    const QChar upper = letter.toUpper();
    for (std::size_t i = 0; i + 1 < std::size(kLatin); ++i) {
        if (upper == QChar(kLatin[i])) return QChar(kCyrillic[i]);
        if (upper == QChar(kCyrillic[i])) return QChar(kLatin[i]);
    }
    return {};
}

void matchMnemonicsInEitherLayout(QCoreApplication& application) {
    if (application.findChild<EitherLayout*>(QStringLiteral("tappographEitherLayout"), Qt::FindDirectChildrenOnly)) return;
    auto* filter = new EitherLayout(&application);
    filter->setObjectName(QStringLiteral("tappographEitherLayout"));
    application.installEventFilter(filter);
}

}  // namespace ui
