/*
 * An event filter that turns Enter on a button into a click. The filter is a child of the button
 * it watches, so it goes when the button goes.
 */
#include "platform/ui/EnterKey.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace ui {
namespace {

class EnterPressesButton final : public QObject {
public:
    explicit EnterPressesButton(QAbstractButton* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Enter on the number pad carries KeypadModifier, which is masked out first;
            // Ctrl+Enter and the like still go on unfiltered.
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
                if (button_->isEnabled()) button_->click();
                // Consumed even when the button is disabled, so the key does not travel on to the
                // dialog.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton* button_;
};

}  // namespace

void pressOnEnter(QAbstractButton* button) { button->installEventFilter(new EnterPressesButton(button)); }

}  // namespace ui
