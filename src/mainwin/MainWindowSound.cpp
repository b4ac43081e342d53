// Sound in the main window: Play, Pause and Stop of the Morse (the whole Morse pane or the
// selection), the character sounding shown in the pane and the status bar, the manual key's
// sidetone, the sound options and File > Export Sound.
#include "mainwin/MainWindow.h"

#include "engine/ConversionPass.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/PaneText.h"
#include "platform/ui/Twips.h"
#include "sound/MorsePlayer.h"
#include "sound/Sidetone.h"
#include "sound/SoundExport.h"
#include "sound/SoundFileWriter.h"
#include "sound/SoundSettings.h"
#include "soundsettings/SoundSettingsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

namespace {

// How long an export may keep the window waiting before its progress and Cancel are shown.
constexpr int ExportWaitMs = 400;

bool holdsElements(QStringView morse) { return std::any_of(morse.begin(), morse.end(), sound::isElement); }

// The elements of a character written together, as the status bar shows them: "-.-.".
QString elementsOf(QStringView morse, sound::TextSpan span) {
    return sound::elementsOf(morse.sliced(span.from, span.to - span.from));
}

QTextEdit::ExtraSelection soundingMark(QPlainTextEdit* pane, sound::TextSpan span) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(pane->document());
    mark.cursor.setPosition(int(span.from));
    mark.cursor.setPosition(int(span.to), QTextCursor::KeepAnchor);
    mark.format.setBackground(QColor(0xFF, 0xD5, 0x4F));
    mark.format.setForeground(QColor(Qt::black));
    return mark;
}

// Brings the line of `cursor` to the top of the pane when it is out of view (the pane's scroll
// bar counts lines), so that a long text is followed a page at a time.
void scrollToShow(QPlainTextEdit* pane, const QTextCursor& cursor) {
    const QRect at = pane->cursorRect(cursor);
    if (at.top() >= 0 && at.bottom() <= pane->viewport()->height()) return;
    const QTextBlock block = cursor.block();
    int line = block.firstLineNumber();
    if (const QTextLayout* layout = block.layout()) {
        const QTextLine inBlock = layout->lineForTextPosition(cursor.position() - block.position());
        if (inBlock.isValid()) line += inBlock.lineNumber();
    }
    pane->verticalScrollBar()->setValue(line);
}

}  // namespace

void MainWindow::createSoundControls() {
    player_ = std::make_unique<sound::MorsePlayer>(audioOutputs_);
    sidetone_ = std::make_unique<sound::Sidetone>(audioOutputs_);

    auto make = [this](QAction*& action, const char* name, const QString& caption, const QKeySequence& shortcut) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    };
    make(exportSoundAction_, "mnuFileExportSound", QStringLiteral("&Export Sound..."), {});
    make(playAction_, "mnuSoundPlay", QStringLiteral("&Play"), QKeySequence(Qt::Key_F5));
    make(pauseAction_, "mnuSoundPause", QStringLiteral("P&ause"), QKeySequence(Qt::Key_F6));
    make(stopAction_, "mnuSoundStop", QStringLiteral("&Stop"), QKeySequence(Qt::Key_F7));
    make(soundOptionsAction_, "mnuSoundOptions", QStringLiteral("Sound &Options..."), {});
    pauseAction_->setCheckable(true);

    fileMenu_->insertAction(printAction_, exportSoundAction_);
    soundMenu_ = new QMenu(QStringLiteral("&Sound"), this);
    soundMenu_->setObjectName(QStringLiteral("mnuSound"));
    soundMenu_->addActions({playAction_, pauseAction_, stopAction_});
    soundMenu_->addSeparator();
    soundMenu_->addAction(soundOptionsAction_);
    menuBar()->insertMenu(helpMenu_->menuAction(), soundMenu_);

    // The strip's buttons click their commands; the commands' state is shown on them.
    auto button = [this](QToolButton*& target, const char* name, QAction* action) {
        target = new QToolButton(lowerHalf_);
        target->setObjectName(QString::fromLatin1(name));
        target->setToolButtonStyle(Qt::ToolButtonIconOnly);
        target->setIconSize(QSize(twipsToPixels(240, this), twipsToPixels(240, this)));
        target->setCheckable(action->isCheckable());
        target->setToolTip(action->text().remove(u'&'));  // until the language file's tip
        connect(target, &QToolButton::clicked, action, &QAction::trigger);
    };
    button(playButton_, "cmdPlay", playAction_);
    button(pauseButton_, "cmdPause", pauseAction_);
    button(stopButton_, "cmdStop", stopAction_);
    layOutStrip();

    statusBar()->setObjectName(QStringLiteral("stbSound"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->hide();
}

void MainWindow::connectSound() {
    connect(playAction_, &QAction::triggered, this, &MainWindow::playMorse);
    connect(pauseAction_, &QAction::triggered, this, &MainWindow::pauseClicked);
    connect(stopAction_, &QAction::triggered, this, &MainWindow::stopMorse);
    connect(soundOptionsAction_, &QAction::triggered, this, &MainWindow::openSoundOptions);
    connect(exportSoundAction_, &QAction::triggered, this, &MainWindow::exportSound);

    connect(player_.get(), &sound::MorsePlayer::stateChanged, this, &MainWindow::playerStateChanged);
    connect(player_.get(), &sound::MorsePlayer::characterSounding, this, &MainWindow::showSounding);
    connect(player_.get(), &sound::MorsePlayer::finished, this, [this] { endPlaying(true); });
    connect(player_.get(), &sound::MorsePlayer::errorOccurred, this, &MainWindow::playerFailed);
    for (QPlainTextEdit* pane : {topPane_, bottomPane_}) {
        connect(pane->document(), &QTextDocument::contentsChange, this,
                [this, pane](int position, int, int) { paneEditedWhilePlaying(pane, position); });
    }

    // The sidetone's output is open while the key is switched on.
    connect(keyEnabledBox_, &QCheckBox::toggled, this, &MainWindow::updateSidetone);
    connect(keyEnabledBox_, &QCheckBox::toggled, this, &MainWindow::keySwitchedForSidetoneProblem);
    connect(sidetone_.get(), &sound::Sidetone::errorOccurred, this, &MainWindow::sidetoneFailed);
    playerStateChanged();
}

// ---- Playing ----

QString MainWindow::textOr(const char* key, const char* fallback) {
    const QString text = textOf(key);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

sound::MorseForm MainWindow::formOfMorse(const QString& morse, qsizetype from, qsizetype to) const {
    // The pass writes the chosen form; Morse the user wrote is read as written, and where the
    // spaced and the compact form read alike, as the chosen form, as the pass reads it.
    if (morseLayout_ == engine::morse::Layout::Compact) return sound::MorseForm::Compact;
    return sound::MorseFormDetector::detect(QStringView(morse).sliced(from, to - from));
}

// The selection of the pane the user works in, or without one the whole Morse pane. A
// selection in the text pane plays the Morse of the selected text.
std::optional<MainWindow::PlayedMorse> MainWindow::morseToPlay() {
    PlayedMorse played;
    const QTextCursor cursor = activePane_->textCursor();
    if (cursor.hasSelection() && activePane_ != morsePane()) {
        played.pane = activePane_;
        played.paneFrom = cursor.selectionStart();
        played.paneTo = cursor.selectionEnd();
        std::optional<ErrorInfo> problem;
        bool complete = true;
        const engine::ConversionPass pass = preparePass(problem, complete);
        played.morse =
            engine::morse::plainSpaces(pass.run(pane::plainText(activePane_).mid(played.paneFrom, played.paneTo - played.paneFrom)));
        played.from = 0;
        played.to = played.morse.size();
    } else {
        played.pane = morsePane();
        played.paneHoldsMorse = true;
        played.morse = engine::morse::plainSpaces(pane::rawText(played.pane));
        const bool selected = cursor.hasSelection() && activePane_ == morsePane();
        played.paneFrom = played.from = selected ? cursor.selectionStart() : 0;
        played.paneTo = played.to = selected ? cursor.selectionEnd() : played.morse.size();
        if (selected) played.selection = cursor;
    }
    if (!holdsElements(QStringView(played.morse).sliced(played.from, played.to - played.from))) return std::nullopt;
    played.form = formOfMorse(played.morse, played.from, played.to);
    played.paneText = engine::morse::plainSpaces(pane::rawText(played.pane).left(played.paneTo));
    return played;
}

// Play starts from the beginning; on a paused playing it goes on.
void MainWindow::playMorse() {
    if (player_->state() == sound::MorsePlayer::State::Paused) {
        player_->resume();
        return;
    }
    endPlaying(true);  // Play again starts anew, from the selection as it was
    std::optional<PlayedMorse> next;
    try {
        next = morseToPlay();
    } catch (const RaisedError& error) {
        services_.messages->inform(this, error.info().description, ui::MsgIcon::Warning);
        return;
    }
    if (!next) {
        services_.messages->inform(this, textOf("NothingToPlay"), ui::MsgIcon::Information);
        return;
    }
    played_ = std::move(next);
    // The mark of the other pane's selection gives way to the sounding character's too.
    for (QPlainTextEdit* pane : {topPane_, bottomPane_}) pane->setExtraSelections({});
    // The selection in the Morse pane gives way to the mark of the sounding character, which it
    // would cover; it comes back when the playing ends.
    if (played_->paneHoldsMorse && played_->selection.hasSelection()) {
        QTextCursor caret = played_->selection;
        caret.clearSelection();
        played_->pane->setTextCursor(caret);
    }
    player_->setSettings(sound::SoundSettings::read(settings_).tone());
    player_->setForm(played_->form);
    // A device that is missing or refuses is told by errorOccurred.
    player_->play(played_->morse, played_->from, played_->to);
}

void MainWindow::pauseClicked(bool pause) {
    if (pause) player_->pause();
    else player_->resume();
    playerStateChanged();  // a click when there is nothing to pause leaves the button as it was
}

void MainWindow::stopMorse() { endPlaying(true); }

// Ends the playing: the mark goes, the selection comes back (when the text is as it was).
void MainWindow::endPlaying(bool restoreSelection) {
    player_->stop();
    if (!played_) return;
    const PlayedMorse ended = std::move(*played_);
    played_.reset();
    ended.pane->setExtraSelections({});
    if (restoreSelection && ended.selection.hasSelection()) ended.pane->setTextCursor(ended.selection);
    showSelectionInPassivePane();
    playerStateChanged();
}

void MainWindow::playerStateChanged() {
    using State = sound::MorsePlayer::State;
    const State state = player_->state();
    pauseAction_->setEnabled(state != State::Stopped);
    pauseAction_->setChecked(state == State::Paused);
    stopAction_->setEnabled(state != State::Stopped);
    pauseButton_->setEnabled(pauseAction_->isEnabled());
    pauseButton_->setChecked(pauseAction_->isChecked());
    stopButton_->setEnabled(stopAction_->isEnabled());
    if (state == State::Stopped) {
        statusBar()->clearMessage();
        statusBar()->hide();
        showSidetoneProblem();
        return;
    }
    statusBar()->show();
    if (state == State::Paused) statusBar()->showMessage(textOf("SoundPaused"));
    else if (played_ && !played_->status.isEmpty()) statusBar()->showMessage(played_->status);
    else statusBar()->showMessage(textOf("SoundPlaying"));
}

// The character of the dot or dash at `position` of the Morse: marked in the pane when the
// Morse is the pane's, and written in the status bar.
void MainWindow::showSounding(qsizetype position) {
    if (!played_) return;
    sound::TextSpan span = sound::morseCharacterAt(played_->morse, position, played_->form);
    // A selection may begin or end inside a character: only what is sounded is shown.
    span = {std::max(span.from, played_->from), std::min(span.to, played_->to)};
    if (played_->paneHoldsMorse) highlightInPane(span);
    played_->status = textOf("SoundPlaying") + QStringLiteral(": ") + elementsOf(played_->morse, span);
    if (player_->state() == sound::MorsePlayer::State::Playing) statusBar()->showMessage(played_->status);
}

void MainWindow::highlightInPane(sound::TextSpan span) {
    QPlainTextEdit* pane = played_->pane;
    const QTextEdit::ExtraSelection mark = soundingMark(pane, span);
    pane->setExtraSelections({mark});
    scrollToShow(pane, mark.cursor);
}

// An edit that changes the pane before the end of what is playing stops it: the mark would
// no longer be on what sounds. An edit after it (typing or keying on at the end) lets it go
// on. The pane is compared once the edit, and the pass that follows it, are over.
void MainWindow::paneEditedWhilePlaying(QPlainTextEdit* pane, int position) {
    if (!played_ || pane != played_->pane || position >= played_->paneTo || played_->checkPending) return;
    played_->checkPending = true;
    QMetaObject::invokeMethod(this, &MainWindow::checkPlayedText, Qt::QueuedConnection);
}

void MainWindow::checkPlayedText() {
    if (!played_) return;
    played_->checkPending = false;
    // The Morse pane writes the spaces inside a word as no-break spaces, so a word that grows
    // at the end rewrites the spaces before: they read the same.
    if (engine::morse::plainSpaces(pane::rawText(played_->pane).left(played_->paneTo)) != played_->paneText) endPlaying(false);
}

void MainWindow::playerFailed(sound::AudioError error, const QString& detail) {
    endPlaying(true);
    playerStateChanged();
    services_.messages->inform(this, soundProblem(error, detail, "NoSoundDevice", "SoundDeviceFailed"),
                               ui::MsgIcon::Warning);
}

// The window's text for a problem of the audio output, with the device's own words when it
// did not simply miss.
QString MainWindow::soundProblem(sound::AudioError error, const QString& detail, const char* noDeviceKey,
                                 const char* failedKey) {
    if (error == sound::AudioError::NoDevice) {
        const QString text = textOf(noDeviceKey);
        return text.isEmpty() ? detail : text;
    }
    const QString text = textOf(failedKey);
    if (text.isEmpty()) return detail;
    return detail.isEmpty() ? text : text + u'\n' + detail;
}

// ---- The sidetone ----

void MainWindow::updateSidetone() {
    const sound::SoundSettings settings = sound::SoundSettings::read(settings_);
    sidetone_->setTone(settings.sidetoneTone());
    // Without a device the sidetone says so (sidetoneFailed) and the key works without it.
    sidetone_->setEnabled(keyEnabledBox_->isChecked() && settings.sidetone);
}

void MainWindow::sidetoneKey(bool down) {
    if (down) sidetone_->keyDown();
    else sidetone_->keyUp();
}

// Told once a session, in the status bar: a message box would take the focus from the key and
// the word being keyed with it, and the key works on without its tone.
void MainWindow::sidetoneFailed(sound::AudioError error, const QString& detail) {
    if (sidetoneProblemShown_) return;
    sidetoneProblemShown_ = true;
    sidetoneProblem_ = soundProblem(error, detail, "SidetoneNoDevice", "SidetoneFailed");
    sidetoneProblemInBar_ = true;
    showSidetoneProblem();
}

// The status bar says it while the key stays on, unless the player's status has the bar.
void MainWindow::showSidetoneProblem() {
    if (!sidetoneProblemInBar_ || player_->state() != sound::MorsePlayer::State::Stopped) return;
    statusBar()->show();
    statusBar()->showMessage(sidetoneProblem_);
}

void MainWindow::keySwitchedForSidetoneProblem(bool on) {
    if (on || !sidetoneProblemInBar_) return;
    sidetoneProblemInBar_ = false;
    if (player_->state() != sound::MorsePlayer::State::Stopped) return;
    statusBar()->clearMessage();
    statusBar()->hide();
}

// ---- Options ----

void MainWindow::openSoundOptions() {
    try {
        SoundSettingsDialog dialog(*this);
        if (sidetoneProblemShown_) dialog.showSidetoneProblem(sidetoneProblem_);
        if (dialog.exec() != QDialog::Accepted) return;
    } catch (const RaisedError& error) {
        services_.messages->inform(this, error.info().description, ui::MsgIcon::Critical);
        return;
    }
    // The sidetone takes the new tone at once, and is opened or closed as it is now set.
    updateSidetone();
}

// ---- Export ----

// All writable formats first (a name without an extension gets the first one's), then each.
QString MainWindow::soundFileFilter() {
    QStringList all;
    QStringList each;
    for (const sound::SoundFileFormat format : sound::writableSoundFormats()) {
        QStringList patterns;
        for (const QString& extension : sound::soundFormatExtensions(format)) patterns << QStringLiteral("*.") + extension;
        all += patterns;
        each << sound::soundFormatName(format) << patterns.join(u';');
    }
    return (QStringList{textOr("SoundFiles", "Sound files"), all.join(u';')} + each).join(u'|');
}

// The sound is written on a thread of its own; a long one shows its progress and can be
// cancelled. A cancelled or failed export leaves nothing under the name. The progress dialog is
// gone when this returns, so that neither its own timer nor the job's queued progress can show
// it again over the message that follows.
sound::SoundExportResult MainWindow::runExportJob(const QString& morse, const QString& path) {
    sound::SoundExportJob job(morse, sound::SoundSettings::read(settings_).tone(), path, 0, -1,
                              formOfMorse(morse, 0, morse.size()));
    QProgressDialog progress(textOf("ExportProgress"), textOr("ExportCancel", "Cancel"), 0, 1000, this);
    progress.setObjectName(QStringLiteral("frmExportSound"));
    progress.setWindowTitle(textOf("ExportTitle"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    ui::addHelpKey(&progress, *this, QStringLiteral("sound.html#export"));
    bool ended = false;
    connect(&job, &sound::SoundExportJob::progressChanged, &progress, [&](int permille) {
        if (!ended) progress.setValue(permille);
    });
    connect(&job, &sound::SoundExportJob::finished, &progress, [&] {
        ended = true;
        progress.done(QDialog::Accepted);
    });
    connect(&progress, &QProgressDialog::canceled, &job, [&job] { job.cancel(); });
    job.start();
    bool waited = false;
    {
        ui::BusyCursor busy;
        waited = job.wait(ExportWaitMs);
    }
    if (!waited) {
        progress.exec();
        if (!ended) job.cancel();  // closed or cancelled
    }
    job.wait(-1);
    ended = true;
    return job.result();
}

void MainWindow::exportSound() {
    const QString morse = engine::morse::plainSpaces(pane::rawText(morsePane()));
    if (!holdsElements(morse)) {
        services_.messages->inform(this, textOf("NothingToExport"), ui::MsgIcon::Information);
        return;
    }
    QString suggested = lastSoundFile_;
    if (suggested.isEmpty() && !document_.isUntitled()) {
        const QFileInfo document(document_.path());
        suggested = document.dir().filePath(document.completeBaseName() + QStringLiteral(".wav"));
    }
    const std::optional<QString> chosen =
        services_.fileDialogs->saveFile(this, {textOf("ExportTitle"), soundFileFilter(), suggested});
    if (!chosen) return;
    const std::optional<sound::SoundFileFormat> format = sound::soundFormatForFileName(*chosen);
    if (*chosen == QStringLiteral("-") || !format || !sound::canWriteSoundFormat(*format)) {
        QStringList extensions;
        for (const sound::SoundFileFormat writable : sound::writableSoundFormats()) {
            extensions << u'.' + sound::soundFormatExtensions(writable).first();
        }
        QString text = textOf("ExportFormat");
        services_.messages->inform(this, text.replace(u'$', extensions.join(QStringLiteral(", "))), ui::MsgIcon::Warning);
        return;
    }
    lastSoundFile_ = *chosen;

    const sound::SoundExportResult result = runExportJob(morse, *chosen);
    if (result.ok || result.cancelled) return;
    services_.messages->inform(this, textOf("ExportFailed") + u'\n' + (result.problem ? fileProblemText(result.problem) : result.error), ui::MsgIcon::Warning);
}
