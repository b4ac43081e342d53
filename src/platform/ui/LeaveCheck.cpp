#include "platform/ui/LeaveCheck.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace ui {
namespace {

class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QLineEdit* box, std::function<void()> check, QList<QWidget*> exempt)
        : QObject(box), box_(box), check_(std::move(check)) {
        for (QWidget* widget : exempt) exempt_.append(widget);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::FocusOut && leftForAnotherControl(*static_cast<QFocusEvent*>(event))) {
            check_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool leftForAnotherControl(const QFocusEvent& event) const {
        switch (event.reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            break;
        default:
            return false;  // the window lost the focus, a menu opened
        }
        if (!box_->window()->isVisible()) return false;
        // The widget that takes the focus has it already while the box hears of the leaving.
        const QWidget* next = QApplication::focusWidget();
        for (const QPointer<QWidget>& widget : exempt_) {
            if (widget && widget == next) return false;
        }
        return true;
    }

    QLineEdit* box_;
    std::function<void()> check_;
    QList<QPointer<QWidget>> exempt_;
};

}  // namespace

void checkOnLeaving(QLineEdit* box, std::function<void()> check, QList<QWidget*> exempt) {
    new LeaveWatcher(box, std::move(check), std::move(exempt));
}

}  // namespace ui
