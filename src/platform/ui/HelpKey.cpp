#include "platform/ui/HelpKey.h"

#include "platform/ui/WindowHost.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace ui {
namespace {

// Sees the key once no control of the window has taken it: controls pass F1 on to their window.
class HelpKey final : public QObject {
public:
    HelpKey(QWidget* window, WindowHost& host, QString page) : QObject(window), window_(window), host_(host), page_(std::move(page)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::HelpContents)) {
            host_.showHelp(window_, page_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    WindowHost& host_;
    QString page_;
};

}  // namespace

void addHelpKey(QWidget* window, WindowHost& host, const QString& page) {
    window->installEventFilter(new HelpKey(window, host, page));
}

}  // namespace ui
