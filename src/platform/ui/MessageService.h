#pragma once

#include <QString>

class QWidget;

// Message boxes go through this seam so tests can answer them.
namespace ui {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString title;  // empty: the program's title "Tappograph"
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(QWidget* parent, const MessageRequest& request) = 0;

    // Shorthand for a box with an OK button.
    void inform(QWidget* parent, const QString& text, MsgIcon icon, const QString& title = {}) {
        show(parent, {text, icon, MsgButtons::Ok, title});
    }
};

QString programTitle();

// Shows real, modal QMessageBox dialogs.
class QtMessageService final : public MessageService {
public:
    MsgAnswer show(QWidget* parent, const MessageRequest& request) override;
};

}  // namespace ui
