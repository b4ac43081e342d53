#include "listening/ListeningCommand.h"

#include "listening/DecoderLocksDialog.h"
#include "listening/SignalLines.h"

#include "platform/ui/Announcement.h"
#include "platform/ui/PaletteColours.h"
#include "platform/ui/PaneText.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/pane/TextPane.h"
#include "sound/listen/LiveReading.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QTreeWidget>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QToolButton>

namespace {

const QString Section = QStringLiteral("frmMain");

// A microphone, drawn in black on transparent ground for inking: a capsule, the cradle
// around its lower half, and a stand.
QImage microphone(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double u = pixels / 16.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(5.5 * u, 1 * u, 5 * u, 8.5 * u), 2.5 * u, 2.5 * u);
    QPen pen(Qt::black, 1.3 * u, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath cradle;
    cradle.arcMoveTo(QRectF(3.5 * u, 3 * u, 9 * u, 9 * u), 180);
    cradle.arcTo(QRectF(3.5 * u, 3 * u, 9 * u, 9 * u), 180, 180);
    painter.drawPath(cradle);
    painter.drawLine(QPointF(8 * u, 12 * u), QPointF(8 * u, 14.5 * u));
    painter.drawLine(QPointF(5.5 * u, 14.5 * u), QPointF(10.5 * u, 14.5 * u));
    return image;
}

}  // namespace

ListeningCommand::ListeningCommand(ui::WindowHost& host, ListeningDocument document, listen::AudioInputFactory inputs,
                                   QObject* parent)
    : QObject(parent), host_(host), document_(std::move(document)), inputs_(std::move(inputs)) {
    action_ = new QAction(QStringLiteral("&Listen"), host_.window());
    action_->setObjectName(QStringLiteral("mnuSoundListen"));
    action_->setCheckable(true);
    action_->setShortcut(QKeySequence(Qt::Key_F8));
    action_->setShortcutContext(Qt::WindowShortcut);
    connect(action_, &QAction::triggered, this, &ListeningCommand::toggled);

    auto make = [this](const char* name, const QString& caption, const QKeySequence& shortcut, bool checkable) {
        auto* action = new QAction(caption, host_.window());
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(checkable);
        return action;
    };
    lockSpeedAction_ = make("mnuSoundLockSpeed", QStringLiteral("Lock Sp&eed..."), QKeySequence(Qt::CTRL | Qt::Key_F8), true);
    lockPitchAction_ = make("mnuSoundLockPitch", QStringLiteral("Lock Pi&tch..."), QKeySequence(Qt::SHIFT | Qt::Key_F8), true);
    resetAction_ = make("mnuSoundResetDecoder", QStringLiteral("&Reset Decoder"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8), false);
    resetAction_->setEnabled(false);
    // A checked lock shows that one is set: the command opens the locks, it does not switch them.
    connect(lockSpeedAction_, &QAction::triggered, this, [this] { askForLocks(false); });
    connect(lockPitchAction_, &QAction::triggered, this, [this] { askForLocks(true); });
    connect(resetAction_, &QAction::triggered, this, &ListeningCommand::resetDecoder);

    allSignalsAction_ = make("mnuSoundAllSignals", QStringLiteral("All Si&gnals"), QKeySequence(), true);
    allSignalsAction_->setChecked(listen::storedAllSignals(host_.settings()));
    connect(allSignalsAction_, &QAction::toggled, this, &ListeningCommand::allSignalsToggled);
    spotsAction_ = make("mnuSoundCallsigns", QStringLiteral("&Callsigns Heard"), QKeySequence(Qt::Key_F9), false);
    connect(spotsAction_, &QAction::triggered, this, &ListeningCommand::showSpots);
}

SpotList& ListeningCommand::spotList(QMainWindow* window) {
    if (!spots_) {
        spots_ = new SpotList(window, [this](const char* key, const QString& builtIn) { return text(key, builtIn); });
        window->addDockWidget(Qt::RightDockWidgetArea, spots_->dock());
        spots_->dock()->setVisible(allSignalsAction_->isChecked());
    }
    return *spots_;
}

// Kept for the next start; a listening under way goes on as it began.
void ListeningCommand::allSignalsToggled(bool on) {
    if (!listen::storeAllSignals(host_.settings(), on)) {
        host_.services().messages->inform(host_.window(), host_.settings().error(), ui::MsgIcon::Warning);
    }
    if (spots_) spots_->dock()->setVisible(on);
}

// F9: the list, shown, to the keyboard.
void ListeningCommand::showSpots() {
    if (!spots_) return;
    spots_->dock()->show();
    spots_->list()->setFocus(Qt::ShortcutFocusReason);
    if (!spots_->list()->currentItem() && spots_->count() > 0) spots_->list()->setCurrentItem(spots_->list()->topLevelItem(spots_->count() - 1));
}

ListeningCommand::~ListeningCommand() {
    if (reading_) reading_->disconnect(this);
}

QToolButton* ListeningCommand::button(QWidget* parent) {
    if (button_) return button_;
    button_ = new QToolButton(parent);
    button_->setObjectName(QStringLiteral("cmdListen"));
    button_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button_->setCheckable(true);
    button_->setToolTip(QStringLiteral("Listen (F8)"));  // until the language file's tip
    connect(button_, &QToolButton::clicked, this, [this](bool on) {
        action_->setChecked(on);
        toggled(on);
    });
    return button_;
}

void ListeningCommand::applyPicture(const QPalette& palette, int pixels) {
    const QIcon icon = ui::inkedIcon({microphone(pixels), microphone(2 * pixels)}, palette);
    action_->setIcon(icon);
    if (button_) {
        button_->setIcon(icon);
        button_->setIconSize(QSize(pixels, pixels));
    }
}

QString ListeningCommand::text(const char* key, const QString& builtIn) const {
    return ui::messageText(host_, QString::fromLatin1(key), Section, builtIn);
}

void ListeningCommand::toggled(bool on) {
    if (on == listening()) return;
    if (!on) {
        stop();
        return;
    }
    showChecked(start());
}

// As File > New: unsaved changes are asked about first, and Cancel leaves everything as it was.
// An input that cannot start leaves the document as it was too.
bool ListeningCommand::start() {
    if (document_.askToSave()) return false;
    const QByteArray id = listen::storedInputDevice(host_.settings());
    std::optional<listen::InputDevice> device;
    if (!id.isEmpty()) device = listen::InputDevice{id, QString::fromUtf8(id), false};
    auto reading = std::make_unique<listen::LiveReading>(inputs_(device), locks_);
    const bool allSignals = allSignalsAction_->isChecked();
    if (allSignals) reading->readAllSignals();
    if (!reading->start()) {
        host_.services().messages->inform(
            host_.window(), text("ListenCannotStart", QStringLiteral("Listening cannot start: $")).replace(u'$', reading->errorString()),
            ui::MsgIcon::Critical);
        return false;
    }
    reading_ = std::move(reading);
    pane_ = document_.startNewMorseDocument();
    wordsFrom_ = 0;
    connect(pane_->document(), &QTextDocument::contentsChange, this,
            [this](int, int charsRemoved, int) { paneChanged(charsRemoved); });
    connect(reading_.get(), &listen::LiveReading::morseRead, this, &ListeningCommand::write);
    connect(reading_.get(), &listen::LiveReading::signalsRead, this, &ListeningCommand::writeLines);
    lines_.reset();
    if (allSignals && spots_) {
        spots_->showTexts();
        spots_->dock()->show();
        lines_ = std::make_unique<SignalLines>(pane_, document_.textPane, text("AllSignalsLine", QStringLiteral("$ Hz:")), *spots_);
    }
    connect(reading_.get(), &listen::LiveReading::ended, this, &ListeningCommand::ended);
    connect(reading_.get(), &listen::LiveReading::heard, this, [this](std::span<const float> samples) {
        if (reading_ && reading_->decoder()) emit heard(samples, *reading_->decoder());
        else if (reading_ && reading_->allSignals()) emit heardAllSignals(samples, reading_->allSignals()->shownLines());
    });
    emit started(reading_->input().sampleRate());
    return true;
}

void ListeningCommand::stop() {
    if (reading_) reading_->stop();
}

// At the end of the pane, whatever its caret: the text pane follows by the window's pass.
void ListeningCommand::write(const QString& morse) {
    if (!pane_) return;
    const bool caretAtEnd = pane_->textCursor().atEnd();
    QTextCursor end(pane_->document());
    end.movePosition(QTextCursor::End);
    changePane([&] { end.insertText(morse); });
    if (caretAtEnd) {
        pane_->setTextCursor(end);
        pane_->ensureCursorVisible();
    }
    announceWords();
}

// Each signal in its own line; the callsigns are told as they are listed, not the words.
void ListeningCommand::writeLines(const std::vector<listen::SignalNews>& news) {
    if (!pane_ || !lines_) return;
    lines_->take(news, [this](const std::function<void()>& change) { changePane(change); });
}

void ListeningCommand::changePane(const std::function<void()>& change) {
    if (document_.readFrom) document_.readFrom(pane_);
    const QScopedValueRollback own(writing_, true);
    change();
}

// The words the text pane has gained that a gap has ended, as the key's words are told.
void ListeningCommand::announceWords() {
    ui::TextPane* letters = document_.textPane ? document_.textPane() : nullptr;
    if (!letters) return;
    QTextCursor read(letters->document());
    read.setPosition(std::min(wordsFrom_, letters->document()->characterCount() - 1));
    read.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    const ui::CompletedWords completed = ui::completedWords(pane::readBack(read.selectedText()));
    wordsFrom_ = read.anchor() + int(completed.end);
    if (document_.announcing && !document_.announcing()) return;
    for (const QString& word : completed.words) ui::announce(letters, read.anchor(), word);
}

void ListeningCommand::paneChanged(int charsRemoved) {
    if (writing_ || !reading_ || charsRemoved == 0 || !pane_ || !pane_->document()->isEmpty()) return;
    pane_->document()->disconnect(this);
    pane_.clear();
    stop();
}

void ListeningCommand::ended(const QString& failure) {
    if (pane_) pane_->document()->disconnect(this);
    reading_.release()->deleteLater();  // it is still handing on its end
    showChecked(false);
    if (!failure.isEmpty()) {
        host_.services().messages->inform(
            host_.window(),
            text("ListenStopped", QStringLiteral("Listening has stopped: $ What was read is kept.")).replace(u'$', failure),
            ui::MsgIcon::Warning);
    }
}

void ListeningCommand::showChecked(bool on) {
    action_->setChecked(on);
    if (button_) button_->setChecked(on);
    resetAction_->setEnabled(on);
}

void ListeningCommand::askForLocks(bool pitchFirst) {
    useLocks(locks_);  // the checks show the locks again, whatever the click made of them
    DecoderLocksDialog dialog(host_, locks_,
                              pitchFirst ? DecoderLocksDialog::Field::Pitch : DecoderLocksDialog::Field::Speed);
    if (dialog.exec() == QDialog::Accepted) useLocks(dialog.locks());
}

void ListeningCommand::useLocks(const recording::DecoderLocks& locks) {
    const bool speedChanged = locks.wpm != locks_.wpm || locks.wpmRange.has_value() != locks_.wpmRange.has_value() ||
                              (locks.wpmRange && (locks.wpmRange->slowest != locks_.wpmRange->slowest ||
                                                  locks.wpmRange->fastest != locks_.wpmRange->fastest));
    // Reading all signals, a pitch is no use: only the speed starts the lines afresh.
    const bool allSignals = reading_ && reading_->readsAllSignals();
    const bool changed = speedChanged || (locks.toneHz != locks_.toneHz && !allSignals);
    locks_ = locks;
    lockSpeedAction_->setChecked(locks_.wpm || locks_.wpmRange);
    lockPitchAction_->setChecked(locks_.toneHz.has_value());
    if (changed && reading_) reading_->restart(locks_);
}

void ListeningCommand::lockPitch(std::optional<double> hz) {
    recording::DecoderLocks locks = locks_;
    locks.toneHz = hz;
    useLocks(locks);
}

// What the decoder learnt is forgotten; the locks stay.
void ListeningCommand::resetDecoder() {
    if (reading_) reading_->restart(locks_);
}
