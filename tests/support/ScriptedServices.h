#pragma once

#include "platform/ui/Services.h"
#include "support/ScriptedPrinting.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// Test doubles of the seams: they record what the program asked and answer from a script.
namespace ui::test {

class ScriptedMessages final : public MessageService {
public:
    MsgAnswer show(QWidget* parent, const MessageRequest& request) override;
    // Queues the answer to the next box; without one a box answers Ok (or Yes when it has no Ok).
    void setNextAnswer(MsgAnswer answer) { answers_.push_back(answer); }
    QList<MessageRequest> shown;
    // Called with the box's parent while the box would be shown.
    std::function<void(QWidget* parent)> whileShown;
    QStringList texts() const;

private:
    std::deque<MsgAnswer> answers_;
};

class ScriptedFileDialogs final : public FileDialogService {
public:
    std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) override;
    // Queues the next answer; std::nullopt is Cancel. Without one the dialog is cancelled.
    void setNextFileName(const std::optional<QString>& name) { answers_.push_back({name.has_value(), name.value_or(QString())}); }
    QList<FileDialogRequest> opened;
    QList<FileDialogRequest> saved;

private:
    std::optional<QString> next();
    struct Answer {
        bool chosen;
        QString name;
    };
    std::deque<Answer> answers_;
};

class RecordingShell final : public ShellService {
public:
    bool openUrl(const QString& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    QStringList urls;
    QList<QStringList> programs;  // program first, then its arguments
    bool succeed = true;
};

// All three doubles, and the Services bundle that hands them to a window.
struct ScriptedServices {
    std::shared_ptr<ScriptedMessages> messages = std::make_shared<ScriptedMessages>();
    std::shared_ptr<ScriptedFileDialogs> fileDialogs = std::make_shared<ScriptedFileDialogs>();
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    std::shared_ptr<print::test::ScriptedPrinting> printing = std::make_shared<print::test::ScriptedPrinting>();
    Services services() const { return {messages, fileDialogs, shell, printing}; }
};

}  // namespace ui::test
