#pragma once

#include <QObject>
#include <QPointer>

class FindReplaceDialog;
namespace ui {
class WindowHost;
}
class MatchList;

// Keeps the find dialog and the match list of one main window while they are loaded. Both are
// windows of their own (no owner); they go with the main window.
class FindWindows : public QObject {
    Q_OBJECT
public:
    explicit FindWindows(ui::WindowHost& host);
    ~FindWindows() override;
    static FindWindows& of(ui::WindowHost& host);

    QPointer<FindReplaceDialog> dialog;
    QPointer<MatchList> list;
};
