#include "mainwin/Recovery.h"

#include "platform/ui/Services.h"
#include "platform/ui/WindowHost.h"

#include <QDateTime>
#include <QWidget>
#include <QTimer>

#include <new>
#include <system_error>

namespace {

// The copy is written once the user has paused this long...
constexpr int kPauseBeforeCopy = 3000;
// ...or, while the user types on without a pause, this long after the first change.
constexpr qint64 kLongestWaitForCopy = 30000;

}  // namespace

Recovery::Recovery(ui::WindowHost& host, Window& window) : QObject(host.window()), host_(host), window_(window) {
    setObjectName(QStringLiteral("recovery"));
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("tmrRecovery"));
    timer_->setSingleShot(true);
    timer_->setInterval(kPauseBeforeCopy);
    connect(timer_, &QTimer::timeout, this, &Recovery::keepCopy);
}

void Recovery::scheduleCopy() {
    if (!window_.isDocumentChanged()) return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!timer_->isActive()) {
        pendingSince_ = now;
    } else if (now - pendingSince_ >= kLongestWaitForCopy) {
        return;  // let it go off as it is
    }
    timer_->start();
}

// A copy that cannot be written is not reported: the user is told when saving fails.
void Recovery::keepCopy() {
    if (!window_.isDocumentChanged()) {
        dropCopy();
        return;
    }
    try {
        store_.keep(window_.recoveryCopy());
    } catch (const std::bad_alloc&) {
        // No copy this time: the panes do not fit in memory twice. The copy before stays.
    } catch (const std::system_error&) {
        // Nor when no thread can be started to write it.
    }
}

void Recovery::dropCopy() {
    timer_->stop();
    store_.drop();
}

// Each copy left over is offered in turn, newest first, until the user takes one: a declined
// copy is removed, and the rest wait for a later start once one is restored.
void Recovery::offerLeftOvers() {
    while (const std::optional<documents::RecoveryCopy> copy = store_.claimLeftOver()) {
        const QString name = copy->documentPath.isEmpty() ? host_.uiText(QStringLiteral("UntitledFile"), QStringLiteral("frmMain")).value_or(QString()) : copy->documentPath;
        const ui::MsgAnswer answer = host_.services().messages->show(
            host_.window(), {host_.uiText(QStringLiteral("RecoverAsk"), QStringLiteral("frmMain")).value_or(QString()).replace(u'$', name), ui::MsgIcon::Question, ui::MsgButtons::YesNo, {}});
        if (answer == ui::MsgAnswer::Yes) {
            window_.restoreRecoveryCopy(*copy);
            store_.keepNow(window_.recoveryCopy());  // this instance's to keep now, before the old one goes
            store_.discardClaimed();
            return;
        }
        store_.discardClaimed();
    }
}
