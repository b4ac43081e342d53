#include "platform/ui/MessageService.h"

#include <QMessageBox>

namespace ui {
namespace {

QMessageBox::Icon toQt(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    // Listed instead of a default label, so a compiler can warn when an added icon has no case.
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

MsgAnswer fromQt(int button) {
    switch (button) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    // Ok arrives here, together with any value not listed above.
    default: return MsgAnswer::Ok;
    }
}

}  // namespace

QString programTitle() { return QStringLiteral("Tappograph"); }

MsgAnswer QtMessageService::show(QWidget* parent, const MessageRequest& request) {
    QMessageBox box(toQt(request.icon), request.title.isEmpty() ? programTitle() : request.title,
                    request.text, toQt(request.buttons), parent);
    // An address or a file name in a message can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    const int answer = box.exec();
    // Closing the box with Esc or the title bar answers Cancel where there is one.
    if (answer == QMessageBox::Escape) return MsgAnswer::Cancel;
    return fromQt(answer);
}

}  // namespace ui
