#include "platform/ui/FileMessages.h"

#include "platform/ui/WindowHost.h"

namespace ui {

namespace {

const QString MainSection = QStringLiteral("frmMain");

QString keyOf(text::FileFailure failure) {
    switch (failure) {
    case text::FileFailure::None: return {};
    case text::FileFailure::NotFound: return QStringLiteral("FileNotFound");
    case text::FileFailure::IsFolder: return QStringLiteral("FileIsFolder");
    case text::FileFailure::NotRegular: return QStringLiteral("FileNotRegular");
    case text::FileFailure::CannotOpen: return QStringLiteral("CannotOpenFile");
    case text::FileFailure::CannotRead: return QStringLiteral("CannotReadFile");
    case text::FileFailure::CannotWrite: return QStringLiteral("CannotWriteFile");
    }
    return {};
}

QString withReason(QString text, const QString& reason) {
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

}  // namespace

QString fileProblemText(WindowHost& host, const text::FileProblem& problem) {
    if (!problem) return {};
    const QString text = textOrEmpty(host, keyOf(problem.failure), MainSection);
    if (text.isEmpty()) return problem.message();
    return withReason(QString(text).replace(u'$', problem.path), problem.reason);
}

QString settingsProblemText(WindowHost& host, const SettingsStore::Problem& problem) {
    if (!problem) return {};
    if (!problem.lockFile.isEmpty()) {
        const QString text = textOrEmpty(host, QStringLiteral("SettingsLockNotMade"), MainSection);
        return text.isEmpty() ? problem.message() : text.arg(problem.path, problem.lockFile);
    }
    const QString key =
        problem.failure == text::FileFailure::CannotRead ? QStringLiteral("SettingsNotRead") : QStringLiteral("SettingsNotWritten");
    const QString text = textOrEmpty(host, key, MainSection);
    if (text.isEmpty()) return problem.message();
    const QString reason = problem.cause ? fileProblemText(host, problem.cause) : problem.reason;
    return withReason(QString(text).replace(u'$', problem.path), reason);
}

}  // namespace ui
