#include "support/ScriptedServices.h"

namespace ui::test {

MsgAnswer ScriptedMessages::show(QWidget* parent, const MessageRequest& request) {
    shown.append(request);
    if (whileShown) whileShown(parent);
    if (!answers_.empty()) {
        const MsgAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return request.buttons == MsgButtons::YesNo || request.buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes
                                                                                               : MsgAnswer::Ok;
}

QStringList ScriptedMessages::texts() const {
    QStringList result;
    for (const MessageRequest& r : shown) result.append(r.text);
    return result;
}

std::optional<QString> ScriptedFileDialogs::next() {
    if (answers_.empty()) return std::nullopt;
    const Answer answer = answers_.front();
    answers_.pop_front();
    if (!answer.chosen) return std::nullopt;
    return answer.name;
}

std::optional<QString> ScriptedFileDialogs::openFile(QWidget*, const FileDialogRequest& request) {
    opened.append(request);
    return next();
}

std::optional<QString> ScriptedFileDialogs::saveFile(QWidget*, const FileDialogRequest& request) {
    saved.append(request);
    return next();
}

bool RecordingShell::openUrl(const QString& url) {
    urls.append(url);
    return succeed;
}

bool RecordingShell::startProgram(const QString& program, const QStringList& arguments) {
    programs.append(QStringList{program} + arguments);
    return succeed;
}

}  // namespace ui::test
