// Recovery after a crash: while the document has unsaved changes, a copy of both panes is
// kept in the user's data folder, written a few seconds after the last edit; a save, New, Open
// and a normal close remove it. A copy that a crashed or killed instance left is offered at the
// next start.
#include "mainwin/MainWindow.h"
#include "mainwin/DictionarySelector.h"

#include "platform/ui/PaneText.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <new>
#include <system_error>

namespace {

// The copy is written once the user has paused this long...
constexpr int kPauseBeforeCopy = 3000;
// ...or, while the user types on without a pause, this long after the first change.
constexpr qint64 kLongestWaitForCopy = 30000;

}  // namespace

void MainWindow::setUpRecovery() {
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setObjectName(QStringLiteral("tmrRecovery"));
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(kPauseBeforeCopy);
    connect(recoveryTimer_, &QTimer::timeout, this, &MainWindow::keepRecoveryCopy);
    // After paneChanged, which marks the document changed.
    for (QPlainTextEdit* pane : {topPane_, bottomPane_}) {
        connect(pane, &QPlainTextEdit::textChanged, this, &MainWindow::scheduleRecoveryCopy);
    }
}

void MainWindow::scheduleRecoveryCopy() {
    if (!document_.isChanged()) return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!recoveryTimer_->isActive()) {
        recoveryPendingSince_ = now;
    } else if (now - recoveryPendingSince_ >= kLongestWaitForCopy) {
        return;  // let it go off as it is
    }
    recoveryTimer_->start();
}

documents::RecoveryCopy MainWindow::recoveryCopy() const {
    const int chosen = dictionarySelector_->currentIndex() + 1;
    return {document_.path(),
            document_.encoding(),
            document_.lineEnd(),
            activePane_ == bottomPane_,
            pane::rawText(topPane_),
            pane::rawText(bottomPane_),
            chosen >= 1 ? dictionaries_.filePath(chosen) : QString(),
            chosen >= 1 ? dictionaries_.displayName(chosen) : QString(),
            reverseButton_->isChecked()};
}

// A copy that cannot be written is not reported: the user is told when saving fails.
void MainWindow::keepRecoveryCopy() {
    if (!document_.isChanged()) {
        dropRecoveryCopy();
        return;
    }
    try {
        recovery_.keep(recoveryCopy());
    } catch (const std::bad_alloc&) {
        // No copy this time: the panes do not fit in memory twice. The copy before stays.
    } catch (const std::system_error&) {
        // Nor when no thread can be started to write it.
    }
}

// What atomic writes killed half-way left where this program writes by itself: its recovery
// copies, its settings, the listed dictionaries and the document it opened. (A write that
// another instance runs holds its temporary file and keeps it.)
void MainWindow::clearAbandonedTemporaries() {
    QStringList folders = {recovery_.folder(), QFileInfo(settings_.fileName()).absolutePath()};
    for (int dn = 1; dn <= dictionarySelector_->count(); ++dn) folders << QFileInfo(dictionaryFile(dn)).absolutePath();
    if (!document_.isUntitled()) folders << QFileInfo(document_.path()).absolutePath();
    folders.removeDuplicates();
    for (const QString& folder : folders) text::removeAbandonedTemporaries(folder);
}

void MainWindow::dropRecoveryCopy() {
    recoveryTimer_->stop();
    recovery_.drop();
}

// Each copy left over is offered in turn, newest first, until the user takes one: a declined
// copy is removed, and the rest wait for a later start once one is restored.
void MainWindow::offerRecovery() {
    while (const std::optional<documents::RecoveryCopy> copy = recovery_.claimLeftOver()) {
        const QString name = copy->documentPath.isEmpty() ? textOf("UntitledFile") : copy->documentPath;
        const ui::MsgAnswer answer = services_.messages->show(
            this, {textOf("RecoverAsk").replace(u'$', name), ui::MsgIcon::Question, ui::MsgButtons::YesNo, {}});
        if (answer == ui::MsgAnswer::Yes) {
            restoreRecoveryCopy(*copy);
            recovery_.keepNow(recoveryCopy());  // this instance's to keep now, before the old one goes
            recovery_.discardClaimed();
            return;
        }
        recovery_.discardClaimed();
    }
}

// The panes get the copy's texts as they were, without a conversion pass between them, and
// the dictionary and direction they were converted with, so that the next edit converts as
// the ones before it did. A dictionary no longer in the list is told: the chosen one stays.
void MainWindow::restoreRecoveryCopy(const documents::RecoveryCopy& copy) {
    document_ = documents::Document::recovered(copy.documentPath, copy.encoding, copy.lineEnd);
    live_.reset();
    pendingEdit_.reset();
    if (!copy.dictionaryFile.isEmpty() && !selectDictionary(copy.dictionaryFile, copy.dictionaryName)) {
        services_.messages->inform(this, textOf("RecoverDicGone").replace(u'$', copy.dictionaryName),
                                   ui::MsgIcon::Warning);
    }
    reverseButton_->setChecked(copy.reversed);
    updatePaneRoles();
    converting_ = true;
    topPane_->setPlainText(copy.topText);
    bottomPane_->setPlainText(copy.bottomText);
    converting_ = false;
    QPlainTextEdit* typedIn = copy.typedInBottomPane ? bottomPane_ : topPane_;
    paneFocused(typedIn);
    typedIn->setFocus();
    setCaption(document_.isUntitled() ? textOf("UntitledFile") : document_.path());
}
