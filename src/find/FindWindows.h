#pragma once

#include <QObject>
#include <QPointer>

class frmFindR;
class frmMain;
class frmREfound;

// Keeps the find dialog and the match list of one main window while they are loaded. Both are
// windows of their own (no owner); they go with the main window.
class FindWindows : public QObject {
    Q_OBJECT
public:
    explicit FindWindows(frmMain* main);
    ~FindWindows() override;
    static FindWindows& of(frmMain* main);

    QPointer<frmFindR> dialog;
    QPointer<frmREfound> list;
};
