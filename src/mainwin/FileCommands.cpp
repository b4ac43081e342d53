#include "mainwin/FileCommands.h"

#include "mainwin/DocumentPanes.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/PaneText.h"
#include "platform/ui/Services.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/pane/TextPane.h"

#include <QTextDocument>
#include <QWidget>

#include <cerrno>
#include <new>

FileCommands::FileCommands(ui::WindowHost& host, Window& window, DocumentPanes& panes, documents::Document& document)
    : QObject(host.window()), host_(host), window_(window), panes_(panes), document_(document) {
    setObjectName(QStringLiteral("fileCommands"));
}

QString FileCommands::textOf(const char* key, const char* section) const {
    return host_.uiText(QString::fromLatin1(key), QString::fromLatin1(section)).value_or(QString());
}

engine::morse::Layout FileCommands::morseLayout() const { return panes_.morseLayout(); }

// The pane's text as the document stores it. toPlainText() would give a no-break space as a
// plain space and a line separator as a line break, which a save would then write in their
// place; the raw text keeps them. In the Morse pane the no-break spaces are the program's own
// (they keep its lines from breaking inside a word): it is saved with plain spaces.
QString FileCommands::paneTextForSaving(ui::TextPane* pane) const {
    const QString text = pane::rawText(pane);
    return pane == panes_.morsePane() ? engine::morse::plainSpaces(text) : text;
}

void FileCommands::showFileError(const QString& description) {
    host_.services().messages->inform(host_.window(), textOf("Error", "StartupSteps") + u' ' + description, ui::MsgIcon::Warning);
}

void FileCommands::showFileError(const text::FileProblem& problem) { showFileError(ui::fileProblemText(host_, problem)); }

void FileCommands::emptyPanes() {
    panes_.top()->setPlainText(QString());
    panes_.bottom()->setPlainText(QString());
}

// Asks about unsaved changes. True when the user cancelled: nothing is to happen then. A
// Yes whose save was cancelled or failed counts as Cancel, and so the text is always kept.
bool FileCommands::askToSave() {
    if (!document_.isChanged()) return false;
    const ui::MsgAnswer answer = host_.services().messages->show(
        host_.window(), {textOf("SaveAsk"), ui::MsgIcon::Warning, ui::MsgButtons::YesNoCancel, {}});
    if (answer == ui::MsgAnswer::Cancel) return true;
    return answer == ui::MsgAnswer::Yes && !save(false);
}

// An opened document, or a new one: the text goes into the active pane (the other pane
// follows by the pass) and the document is as its file is. An on/off document is Morse: it goes
// into the Morse pane, which becomes the active pane, so the text pane shows its text; a file
// under an on/off name that is not in the notation goes into the text pane, with a word. The
// pane is filled first, since filling it counts as a change; the pass then reads it as it is
// (an opened text is no input to upper-case).
void FileCommands::showDocument(documents::OpenResult opened) {
    const bool onOffName = documents::formForOpening(opened.document.path()) == documents::DocumentForm::OnOff;
    ui::TextPane* target = panes_.active();
    if (onOffName) target = opened.form == documents::DocumentForm::OnOff ? panes_.morsePane() : panes_.textPane();
    if (target != panes_.active()) {
        panes_.makeActive(target);
        target->setFocus();
    }
    bool shown = true;
    panes_.fillQuietly([&] {
        emptyPanes();
        try {
            pane::ensureRoomToLayOut(opened.text);
            panes_.active()->setPlainText(opened.text);
        } catch (const std::bad_alloc&) {
            // Not the opened document then, nor the one before (a save would put the part shown
            // in its place): a new one.
            shown = false;
            emptyPanes();
            const QString path = opened.document.path();
            opened.document = documents::Document();
            showFileError(text::FileProblem{text::FileFailure::CannotRead, path, text::systemReason(ENOMEM)});
        }
    });
    panes_.convertPanes();
    document_ = std::move(opened.document);
    window_.setCaption(document_.isUntitled() ? textOf("UntitledFile") : document_.path());
    Q_EMIT recoveryCopyObsolete();
    if (shown && onOffName && opened.form != documents::DocumentForm::OnOff) {
        host_.services().messages->inform(host_.window(), textOf("NotOnOff").replace(u'$', document_.path()), ui::MsgIcon::Information);
    }
}

// Document::open, with a file that does not fit in memory read as one that cannot be read.
documents::OpenResult FileCommands::openWithinMemory(const QString& path) {
    try {
        return documents::Document::open(path, ui::busyCursorHook(), panes_.morseLayout());
    } catch (const std::bad_alloc&) {
        documents::OpenResult failed;
        failed.status = documents::ReadStatus::Unreadable;
        failed.problem = {text::FileFailure::CannotRead, path, text::systemReason(ENOMEM)};
        failed.error = failed.problem.message();
        return failed;
    }
}

void FileCommands::newDocument() {
    if (askToSave()) return;
    documents::OpenResult untitled;
    untitled.status = documents::ReadStatus::Read;
    showDocument(std::move(untitled));
}

// Cancel anywhere (the question, the save it asks for, the file dialog) and a file that cannot
// be read leave the panes and the document as they were.
void FileCommands::openWithDialog() {
    if (askToSave()) return;
    const std::optional<QString> chosen = host_.services().fileDialogs->openFile(
        host_.window(), {textOf("OpenTitle"), textOf("OpenMask"), dialogFolder_});
    if (!chosen) return;
    documents::OpenResult opened = openWithinMemory(*chosen);
    if (opened.status != documents::ReadStatus::Read) {
        showFileError(opened.problem);
        return;
    }
    dialogFolder_ = *chosen;
    showDocument(std::move(opened));
}

// The active pane is saved; under the name of an on/off document (.mrc, .mrb) the Morse pane,
// whichever pane the user typed in, since such a document opens into the Morse pane.
bool FileCommands::save(bool saveAs) {
    QString target = document_.path();
    if (document_.isUntitled() || saveAs) {
        const std::optional<QString> chosen = host_.services().fileDialogs->saveFile(
            host_.window(), {textOf("SaveTitle"), textOf("SaveMask"), document_.path()});
        if (!chosen) return false;
        target = *chosen;
    }
    const bool morse = documents::formForOpening(target) == documents::DocumentForm::OnOff;
    const QString text = paneTextForSaving(morse ? panes_.morsePane() : panes_.active());
    documents::SaveResult saved = document_.saveAs(target, text, ui::busyCursorHook(), panes_.morseLayout());
    if (saved.needsEncodingChange) {
        if (!askToSaveInUtf8()) return false;
        saved = document_.saveAs(target, text, ui::busyCursorHook(), panes_.morseLayout(), documents::EncodingChange::ToUtf8);
    }
    if (!saved.ok) {
        showFileError(saved.problem);
        return false;
    }
    window_.setCaption(document_.path());
    Q_EMIT recoveryCopyObsolete();
    return true;
}

// The document's encoding cannot hold what is in it now: written in UTF-8 only when the user
// says so, or else the document stays as it is, for more editing.
bool FileCommands::askToSaveInUtf8() {
    const QString text = textOf("EncodingAsk").replace(u'$', text::encodingName(document_.encoding()));
    return host_.services().messages->show(host_.window(), {text, ui::MsgIcon::Warning, ui::MsgButtons::OkCancel, {}}) == ui::MsgAnswer::Ok;
}

// A recording's Morse as a new document: a change, since the document holds what only the
// recording had.
ui::TextPane* FileCommands::startNewMorseDocument() {
    emptyPanes();
    document_ = documents::Document();
    ui::TextPane* pane = panes_.morsePane();
    pane->setFocus();
    panes_.makeActive(pane);
    window_.setCaption(textOf("UntitledFile"));
    return pane;
}

void FileCommands::showMorseAsNewDocument(const QString& morse) {
    ui::TextPane* pane = startNewMorseDocument();
    pane->setPlainText(morse);  // a change: the new document holds what only the recording had
    window_.announceLines(panes_.textPane());
}
