#include "mainwin/Playback.h"

#include "sound/MarkTimes.h"

#include "mainwin/PlayedPanes.h"
#include "platform/ErrorInfo.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/Services.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/pane/TextPane.h"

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

QTextEdit::ExtraSelection soundingMark(ui::TextPane* pane, sound::TextSpan span) {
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
void scrollToShow(ui::TextPane* pane, const QTextCursor& cursor) {
    const QRect at = pane->cursorRect(cursor);
    if (at.top() >= 0 && at.bottom() <= pane->viewport()->height()) return;
    pane->verticalScrollBar()->setValue(pane->lineNumberOf(cursor.position()));
}

}  // namespace

Playback::Playback(ui::WindowHost& host, PlayedPanes& panes, QWidget* strip, QStatusBar* statusBar,
                   sound::AudioOutputFactory audioOutputs)
    : QObject(host.window()), host_(host), panes_(panes), statusBar_(statusBar) {
    setObjectName(QStringLiteral("playback"));
    player_ = std::make_unique<sound::MorsePlayer>(audioOutputs);
    sidetone_ = std::make_unique<sound::Sidetone>(std::move(audioOutputs));
    createControls(strip);
    connectControls();
}

Playback::~Playback() = default;

void Playback::createControls(QWidget* strip) {
    QWidget* window = host_.window();
    auto make = [window](QAction*& action, const char* name, const QString& caption, const QKeySequence& shortcut) {
        action = new QAction(caption, window);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    };
    make(controls_.exportSound, "mnuFileExportSound", QStringLiteral("&Export Sound..."), {});
    make(controls_.play, "mnuSoundPlay", QStringLiteral("&Play"), QKeySequence(Qt::Key_F5));
    make(controls_.pause, "mnuSoundPause", QStringLiteral("P&ause"), QKeySequence(Qt::Key_F6));
    make(controls_.stop, "mnuSoundStop", QStringLiteral("&Stop"), QKeySequence(Qt::Key_F7));
    make(controls_.options, "mnuSoundOptions", QStringLiteral("Sound &Options..."), {});
    controls_.pause->setCheckable(true);

    controls_.menu = new QMenu(QStringLiteral("&Sound"), window);
    controls_.menu->setObjectName(QStringLiteral("mnuSound"));
    controls_.menu->addActions({controls_.play, controls_.pause, controls_.stop});
    controls_.menu->addSeparator();
    controls_.menu->addAction(controls_.options);

    // The strip's buttons click their commands; the commands' state is shown on them.
    auto button = [strip](QToolButton*& target, const char* name, QAction* action) {
        target = new QToolButton(strip);
        target->setObjectName(QString::fromLatin1(name));
        target->setToolButtonStyle(Qt::ToolButtonIconOnly);
        target->setIconSize(QSize(twipsToPixels(240, strip), twipsToPixels(240, strip)));
        target->setCheckable(action->isCheckable());
        target->setToolTip(action->text().remove(u'&'));  // until the language file's tip
        QObject::connect(target, &QToolButton::clicked, action, &QAction::trigger);
    };
    button(controls_.playButton, "cmdPlay", controls_.play);
    button(controls_.pauseButton, "cmdPause", controls_.pause);
    button(controls_.stopButton, "cmdStop", controls_.stop);

    statusBar_->setObjectName(QStringLiteral("stbSound"));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->hide();
}

void Playback::connectControls() {
    connect(controls_.play, &QAction::triggered, this, &Playback::playMorse);
    connect(controls_.pause, &QAction::triggered, this, &Playback::pauseClicked);
    connect(controls_.stop, &QAction::triggered, this, [this] { endPlaying(true); });
    connect(controls_.options, &QAction::triggered, this, &Playback::openSoundOptions);
    connect(controls_.exportSound, &QAction::triggered, this, &Playback::exportSound);

    connect(player_.get(), &sound::MorsePlayer::stateChanged, this, &Playback::playerStateChanged);
    connect(player_.get(), &sound::MorsePlayer::stateChanged, this, &Playback::playingStateChanged);
    connect(player_.get(), &sound::MorsePlayer::characterSounding, this, &Playback::showSounding);
    connect(player_.get(), &sound::MorsePlayer::finished, this, [this] { endPlaying(true); });
    connect(player_.get(), &sound::MorsePlayer::errorOccurred, this, &Playback::playerFailed);
    for (ui::TextPane* pane : {panes_.top(), panes_.bottom()}) {
        connect(pane->document(), &QTextDocument::contentsChange, this,
                [this, pane](int position, int, int) { paneEditedWhilePlaying(pane, position); });
    }
    connect(sidetone_.get(), &sound::Sidetone::errorOccurred, this, &Playback::sidetoneFailed);
    playerStateChanged();
}

QString Playback::textOf(const char* key) const {
    return host_.uiText(QString::fromLatin1(key), QStringLiteral("frmMain")).value_or(QString());
}

// ---- Playing ----

QString Playback::textOr(const char* key, const char* fallback) const {
    const QString text = textOf(key);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

sound::MorseForm Playback::formOfMorse(const QString& morse, qsizetype from, qsizetype to) const {
    // The pass writes the chosen form; Morse the user wrote is read as written, and where the
    // spaced and the compact form read alike, as the chosen form, as the pass reads it.
    if (panes_.morseLayout() == engine::morse::Layout::Compact) return sound::MorseForm::Compact;
    return sound::MorseFormDetector::detect(QStringView(morse).sliced(from, to - from));
}

// The selection of the pane the user works in, or without one the whole Morse pane. A
// selection in the text pane plays the Morse of the selected text.
std::optional<Playback::PlayedMorse> Playback::morseToPlay() {
    PlayedMorse played;
    const QTextCursor cursor = panes_.active()->textCursor();
    if (cursor.hasSelection() && panes_.active() != panes_.morsePane()) {
        played.pane = panes_.active();
        played.paneFrom = cursor.selectionStart();
        played.paneTo = cursor.selectionEnd();
        played.morse = engine::morse::plainSpaces(
            panes_.convertedAsActive(pane::plainText(panes_.active()).mid(played.paneFrom, played.paneTo - played.paneFrom)));
        played.from = 0;
        played.to = played.morse.size();
    } else {
        played.pane = panes_.morsePane();
        played.paneHoldsMorse = true;
        played.morse = engine::morse::plainSpaces(pane::rawText(played.pane));
        const bool selected = cursor.hasSelection() && panes_.active() == panes_.morsePane();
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
void Playback::playMorse() {
    if (player_->state() == sound::MorsePlayer::State::Paused) {
        player_->resume();
        return;
    }
    endPlaying(true);  // Play again starts anew, from the selection as it was
    std::optional<PlayedMorse> next;
    try {
        next = morseToPlay();
    } catch (const RaisedError& error) {
        host_.services().messages->inform(host_.window(), error.info().description, ui::MsgIcon::Warning);
        return;
    }
    if (!next) {
        host_.services().messages->inform(host_.window(), textOf("NothingToPlay"), ui::MsgIcon::Information);
        return;
    }
    played_ = std::move(next);
    // The mark of the other pane's selection gives way to the sounding character's too.
    for (ui::TextPane* pane : {panes_.top(), panes_.bottom()}) pane->setExtraSelections({});
    // The selection in the Morse pane gives way to the mark of the sounding character, which it
    // would cover; it comes back when the playing ends.
    if (played_->paneHoldsMorse && played_->selection.hasSelection()) {
        QTextCursor caret = played_->selection;
        caret.clearSelection();
        played_->pane->setTextCursor(caret);
    }
    const sound::SoundSettings sound = sound::SoundSettings::read(host_.settings());
    player_->setSettings(sound.tone());
    player_->setLeadInMs(sound.leadInMs);
    player_->setForm(played_->form);
    // A device that is missing or refuses is told by errorOccurred.
    player_->play(played_->morse, played_->from, played_->to);
}

void Playback::pauseClicked(bool pause) {
    if (pause) player_->pause();
    else player_->resume();
    playerStateChanged();  // a click when there is nothing to pause leaves the button as it was
}

// Ends the playing: the mark goes, the selection comes back (when the text is as it was).
void Playback::endPlaying(bool restoreSelection) {
    player_->stop();
    if (!played_) return;
    const PlayedMorse ended = std::move(*played_);
    played_.reset();
    ended.pane->setExtraSelections({});
    if (restoreSelection && ended.selection.hasSelection()) ended.pane->setTextCursor(ended.selection);
    panes_.showSelectionInPassivePane();
    playerStateChanged();
}

void Playback::playerStateChanged() {
    using State = sound::MorsePlayer::State;
    const State state = player_->state();
    controls_.pause->setEnabled(state != State::Stopped);
    controls_.pause->setChecked(state == State::Paused);
    controls_.stop->setEnabled(state != State::Stopped);
    controls_.pauseButton->setEnabled(controls_.pause->isEnabled());
    controls_.pauseButton->setChecked(controls_.pause->isChecked());
    controls_.stopButton->setEnabled(controls_.stop->isEnabled());
    if (state == State::Stopped) {
        statusBar_->clearMessage();
        statusBar_->hide();
        showSidetoneProblem();
        return;
    }
    statusBar_->show();
    if (state == State::Paused) statusBar_->showMessage(textOf("SoundPaused"));
    else if (played_ && !played_->status.isEmpty()) statusBar_->showMessage(played_->status);
    else statusBar_->showMessage(textOf("SoundPlaying"));
}

// The character of the dot or dash at `position` of the Morse: marked in the pane when the
// Morse is the pane's, and written in the status bar.
void Playback::showSounding(qsizetype position) {
    if (!played_) return;
    sound::TextSpan span = sound::morseCharacterAt(played_->morse, position, played_->form);
    // A selection may begin or end inside a character: only what is sounded is shown.
    span = {std::max(span.from, played_->from), std::min(span.to, played_->to)};
    if (played_->paneHoldsMorse) highlightInPane(span);
    played_->status = textOf("SoundPlaying") + QStringLiteral(": ") + elementsOf(played_->morse, span);
    if (player_->state() == sound::MorsePlayer::State::Playing) statusBar_->showMessage(played_->status);
}

void Playback::highlightInPane(sound::TextSpan span) {
    ui::TextPane* pane = played_->pane;
    const QTextEdit::ExtraSelection mark = soundingMark(pane, span);
    pane->setExtraSelections({mark});
    scrollToShow(pane, mark.cursor);
}

// An edit that changes the pane before the end of what is playing stops it: the mark would
// no longer be on what sounds. An edit after it (typing or keying on at the end) lets it go
// on. The pane is compared once the edit, and the pass that follows it, are over.
void Playback::paneEditedWhilePlaying(ui::TextPane* pane, int position) {
    if (!played_ || pane != played_->pane || position >= played_->paneTo || played_->checkPending) return;
    played_->checkPending = true;
    QMetaObject::invokeMethod(this, &Playback::checkPlayedText, Qt::QueuedConnection);
}

void Playback::checkPlayedText() {
    if (!played_) return;
    played_->checkPending = false;
    // The Morse pane writes the spaces inside a word as no-break spaces, so a word that grows
    // at the end rewrites the spaces before: they read the same.
    if (engine::morse::plainSpaces(pane::rawText(played_->pane).left(played_->paneTo)) != played_->paneText) endPlaying(false);
}

void Playback::playerFailed(sound::AudioError error, const QString& detail) {
    endPlaying(true);
    playerStateChanged();
    host_.services().messages->inform(host_.window(), soundProblem(error, detail, "NoSoundDevice", "SoundDeviceFailed"),
                               ui::MsgIcon::Warning);
}

// The window's text for a problem of the audio output, with the device's own words when it
// did not simply miss.
QString Playback::soundProblem(sound::AudioError error, const QString& detail, const char* noDeviceKey,
                               const char* failedKey) const {
    if (error == sound::AudioError::NoDevice) {
        const QString text = textOf(noDeviceKey);
        return text.isEmpty() ? detail : text;
    }
    const QString text = textOf(failedKey);
    if (text.isEmpty()) return detail;
    return detail.isEmpty() ? text : text + u'\n' + detail;
}

// ---- The sidetone ----

void Playback::keySwitched(bool on) {
    keyOn_ = on;
    updateSidetone();
    if (on || !sidetoneProblemInBar_) return;
    sidetoneProblemInBar_ = false;
    if (player_->state() != sound::MorsePlayer::State::Stopped) return;
    statusBar_->clearMessage();
    statusBar_->hide();
}

void Playback::updateSidetone() {
    const sound::SoundSettings settings = sound::SoundSettings::read(host_.settings());
    sidetone_->setTone(settings.sidetoneTone());
    sidetone_->setLeadInMs(settings.leadInMs);
    // Without a device the sidetone says so (sidetoneFailed) and the key works without it.
    sidetone_->setEnabled(keyOn_ && settings.sidetone);
}

void Playback::keyTone(bool down) {
    if (down) sidetone_->keyDown();
    else sidetone_->keyUp();
}

// Told once a session, in the status bar: a message box would take the focus from the key and
// the word being keyed with it, and the key works on without its tone.
void Playback::sidetoneFailed(sound::AudioError error, const QString& detail) {
    if (sidetoneProblemShown_) return;
    sidetoneProblemShown_ = true;
    sidetoneProblem_ = soundProblem(error, detail, "SidetoneNoDevice", "SidetoneFailed");
    sidetoneProblemInBar_ = true;
    showSidetoneProblem();
}

// The status bar says it while the key stays on, unless the player's status has the bar.
void Playback::showSidetoneProblem() {
    if (!sidetoneProblemInBar_ || player_->state() != sound::MorsePlayer::State::Stopped) return;
    statusBar_->show();
    statusBar_->showMessage(sidetoneProblem_);
}

// ---- Options ----

void Playback::openSoundOptions() {
    try {
        SoundSettingsDialog dialog(host_);
        if (sidetoneProblemShown_) dialog.showSidetoneProblem(sidetoneProblem_);
        if (dialog.exec() != QDialog::Accepted) return;
    } catch (const RaisedError& error) {
        host_.services().messages->inform(host_.window(), error.info().description, ui::MsgIcon::Critical);
        return;
    }
    // The sidetone takes the new tone at once, and is opened or closed as it is now set.
    updateSidetone();
}

// ---- Export ----

// All writable formats first (a name without an extension gets the first one's), then each.
QString Playback::soundFileFilter() {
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
sound::SoundExportResult Playback::runExportJob(const QString& morse, const QString& path) {
    sound::SoundExportJob job(morse, sound::SoundSettings::read(host_.settings()).tone(), path, 0, -1,
                              formOfMorse(morse, 0, morse.size()));
    QProgressDialog progress(textOf("ExportProgress"), textOr("ExportCancel", "Cancel"), 0, 1000, host_.window());
    progress.setObjectName(QStringLiteral("frmExportSound"));
    progress.setWindowTitle(textOf("ExportTitle"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    ui::addHelpKey(&progress, host_, QStringLiteral("sound.html#export"));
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

void Playback::exportSound() {
    const QString morse = engine::morse::plainSpaces(pane::rawText(panes_.morsePane()));
    if (!holdsElements(morse)) {
        host_.services().messages->inform(host_.window(), textOf("NothingToExport"), ui::MsgIcon::Information);
        return;
    }
    QString suggested = lastSoundFile_;
    if (suggested.isEmpty() && !host_.documentName().isEmpty()) {
        const QFileInfo document(host_.documentName());
        suggested = document.dir().filePath(document.completeBaseName() + QStringLiteral(".wav"));
    }
    const std::optional<QString> chosen =
        host_.services().fileDialogs->saveFile(host_.window(), {textOf("ExportTitle"), soundFileFilter(), suggested});
    if (!chosen) return;
    const std::optional<sound::SoundFileFormat> format = sound::soundFormatForFileName(*chosen);
    if (*chosen == QStringLiteral("-") || !format || !sound::canWriteSoundFormat(*format)) {
        QStringList extensions;
        for (const sound::SoundFileFormat writable : sound::writableSoundFormats()) {
            extensions << u'.' + sound::soundFormatExtensions(writable).first();
        }
        QString text = textOf("ExportFormat");
        host_.services().messages->inform(host_.window(), text.replace(u'$', extensions.join(QStringLiteral(", "))), ui::MsgIcon::Warning);
        return;
    }
    lastSoundFile_ = *chosen;

    const sound::SoundExportResult result = runExportJob(morse, *chosen);
    if (result.ok || result.cancelled) return;
    host_.services().messages->inform(host_.window(), textOf("ExportFailed") + u'\n' + (result.problem ? ui::fileProblemText(host_, result.problem) : result.error), ui::MsgIcon::Warning);
}

std::function<std::optional<keyer::KeyTransition>()> Playback::playedMarks() const {
    if (!played_) return [] { return std::optional<keyer::KeyTransition>(); };
    auto marks = std::make_shared<sound::MarkTimes>(played_->morse, player_->settings(), played_->from, played_->to,
                                                    played_->form);
    return [marks] { return marks->next(); };
}
