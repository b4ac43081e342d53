#include "platform/ui/ContextMenuKey.h"

#include "platform/ui/pane/TextPane.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {

// Where a keyboard menu opens: at the caret of a text control, else in the control's middle.
QPoint menuPlace(QWidget* control) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        return plain->viewport()->mapTo(control, plain->cursorRect().center());
    }
    if (auto* pane = qobject_cast<ui::TextPane*>(control)) {
        return pane->viewport()->mapTo(control, pane->cursorRect().center());
    }
    if (auto* rich = qobject_cast<QTextEdit*>(control)) return rich->viewport()->mapTo(control, rich->cursorRect().center());
    return control->rect().center();
}

class ShiftF10 : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier) return false;
        QWidget* control = QApplication::focusWidget();
        if (!control || control != watched) return false;
        const QPoint at = menuPlace(control);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
        QCoreApplication::sendEvent(control, &menu);
        return true;
    }
};

}  // namespace

void openContextMenusWithShiftF10(QCoreApplication& application) {
    if (application.findChild<ShiftF10*>(QStringLiteral("tappographShiftF10"), Qt::FindDirectChildrenOnly)) return;
    auto* filter = new ShiftF10(&application);
    filter->setObjectName(QStringLiteral("tappographShiftF10"));
    application.installEventFilter(filter);
}

}  // namespace ui
