#pragma once

#include "documents/Document.h"
#include "mainwin/DocumentDoor.h"
#include "platform/text/FileAccess.h"

#include <QObject>
#include <QString>

class DocumentPanes;
namespace ui {
class TextPane;
}
namespace ui {
class WindowHost;
}

// File > New, Open, Save and Save As, and the question about unsaved changes that New, Open
// and closing the window ask first. The document is the window's; the commands open it into
// the panes and save it from them.
class FileCommands : public QObject, public DocumentDoor {
    Q_OBJECT
public:
    // What the commands tell the window.
    class Window {
    public:
        virtual ~Window() = default;
        // The title: the program's name and `cap`, the document's name or "Untitled".
        virtual void setCaption(const QString& cap) = 0;
        // Text the program wrote into `pane`, told to screen readers.
        virtual void announceLines(ui::TextPane* pane) = 0;
    };

    FileCommands(ui::WindowHost& host, Window& window, DocumentPanes& panes, documents::Document& document);

    // The folder the file dialogs start in.
    QString& dialogFolder() { return dialogFolder_; }

    void newDocument();
    void openWithDialog();
    // True when the document was written.
    bool save(bool saveAs);
    // Document::open, with a file that does not fit in memory read as one that cannot be read.
    documents::OpenResult openWithinMemory(const QString& path);
    // An opened document, or a new one, into the panes.
    void showDocument(documents::OpenResult opened);

    // DocumentDoor
    bool askToSave() override;
    void showFileError(const QString& description) override;
    engine::morse::Layout morseLayout() const override;
    void showMorseAsNewDocument(const QString& morse) override;
    // Empties the panes as File > New does and gives the Morse pane, active and with the focus.
    ui::TextPane* startNewMorseDocument();

Q_SIGNALS:
    // The document was saved or another one took its place: its recovery copy is of no use.
    void recoveryCopyObsolete();

private:
    QString textOf(const char* key, const char* section = "frmMain") const;
    bool askToSaveInUtf8();
    QString paneTextForSaving(ui::TextPane* pane) const;
    void showFileError(const text::FileProblem& problem);
    void emptyPanes();

    ui::WindowHost& host_;
    Window& window_;
    DocumentPanes& panes_;
    documents::Document& document_;
    QString dialogFolder_;
};
