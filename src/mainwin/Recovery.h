#pragma once

#include "documents/RecoveryStore.h"

#include <QObject>

class QTimer;
namespace ui {
class WindowHost;
}

// Recovery after a crash: while the document has unsaved changes, a copy of both panes is kept
// in the user's data folder, written a few seconds after the last edit; a save, New, Open and a
// normal close remove it. A copy that a crashed or killed instance left is offered at the next
// start.
class Recovery : public QObject {
    Q_OBJECT
public:
    // What the copies are taken of, and where one goes back.
    class Window {
    public:
        virtual ~Window() = default;
        virtual bool isDocumentChanged() const = 0;
        virtual documents::RecoveryCopy recoveryCopy() const = 0;
        virtual void restoreRecoveryCopy(const documents::RecoveryCopy& copy) = 0;
    };

    Recovery(ui::WindowHost& host, Window& window);

    // Called after every edit of a pane, once the document counts as changed.
    void scheduleCopy();
    void dropCopy();
    // Each copy left over is offered in turn (at start-up).
    void offerLeftOvers();
    QString folder() const { return store_.folder(); }

private:
    void keepCopy();

    ui::WindowHost& host_;
    Window& window_;
    documents::RecoveryStore store_;
    QTimer* timer_ = nullptr;
    qint64 pendingSince_ = 0;  // when the timer was started after the last copy
};
