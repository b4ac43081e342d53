#pragma once

#include "mainwin/LivePaneConversion.h"
#include "mainwin/DocumentPanes.h"
#include "mainwin/PaneDoor.h"
#include "mainwin/PlayedPanes.h"
#include "platform/ErrorInfo.h"

#include <QFont>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class ConversionPass;
}
class QLabel;
class QTextBlock;
class QPalette;
namespace ui {
class TextPane;
}
class QWidget;
namespace ui {
class WindowHost;
}

// The two panes, converted into each other live: which one is active (the pass reads it), the
// live conversion of its edits into the other, the upper-casing of what the user puts in, the
// panes' captions, and the Edit commands on the active pane. Whatever else writes into the
// panes goes through the door (applyEdit).
class PanePair : public QObject, public PaneDoor, public PlayedPanes, public DocumentPanes {
    Q_OBJECT
public:
    // What the panes ask of the window: the choices a pass is made of, the pass itself, and
    // what it is to know.
    class Host {
    public:
        virtual ~Host() = default;
        virtual QString chosenDictionary() const = 0;
        virtual QString prosignFile() const = 0;     // empty while the prosign pass is off
        virtual bool reversed() const = 0;           // the Morse in the upper pane
        virtual engine::morse::Layout morseLayout() const = 0;
        // The pass in `mode`; `complete` is false when a dictionary could not be read.
        virtual engine::ConversionPass preparePass(engine::PairDirection mode, std::optional<ErrorInfo>& pending, bool& complete) = 0;
        virtual void passProblem(const QString& description) = 0;
        virtual void panesEdited() = 0;
        virtual void activePaneChanged() = 0;
        // Whether the sounding character is marked in the panes (it then takes the place of
        // the mark of the active pane's selection).
        virtual bool showsPlayedMorse() const = 0;
    };

    // The upper pane goes into `upperHalf`, the lower one into `lowerHalf`; the captions are in
    // the language of `window`'s texts.
    PanePair(Host& host, ui::WindowHost& window, QWidget* upperHalf, QWidget* lowerHalf);
    ~PanePair() override;

    ui::TextPane* top() const override { return top_; }
    ui::TextPane* bottom() const override { return bottom_; }
    ui::TextPane* active() const override { return active_; }
    ui::TextPane* passive() const { return passive_; }
    bool morseIsPassive() const { return passive_ == morsePane(); }

    // PaneDoor
    ui::TextPane* morsePane() const override;
    ui::TextPane* textPane() const override;
    engine::morse::Layout morseLayout() const override { return host_.morseLayout(); }
    void applyEdit(ui::TextPane* pane, const engine::TextEdit& edit) override;
    void expectKeyedMorse(bool on) override;

    // `pane` the active pane, with the pass prepared ahead for it when that still fits.
    void makeActive(ui::TextPane* pane) override;
    // The whole pass: the active pane converted into the passive one, as after an edit.
    void convertPanes() override;
    // `writing` fills the panes with texts of their own (an opened document, a recovery
    // copy): the live conversion does not follow it, and what it kept is dropped.
    void fillQuietly(const std::function<void()>& writing) override;
    void forgetConversion();
    // The pass of the panes as they are now, in `mode` (see conversionMode).
    engine::PairDirection conversionMode(const ui::TextPane* active) const;

    // The captions and line wrapping of the text and the Morse pane, after the direction or the
    // language changed; the captions placed in the panes' corners, in the palette's colours.
    void updateRoles();
    void placeCaptions();
    void colourCaptions(const QPalette& colours);

    QFont font() const;
    void setFont(const QFont& font);

    // The passive pane keeps in view what stands for the active pane's caret, and marks the lines
    // of the active pane's selection.
    void showCaretInPassivePane();
    void showSelectionInPassivePane() override;
    QString convertedAsActive(const QString& text) override;

    // Edit commands on the active pane.
    void undo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void insertDateTime();

Q_SIGNALS:
    // The whole pass ran: the active pane converted anew from its start, not edit by edit.
    void convertedWhole();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LivePaneConversion::Source passSource(ui::TextPane* active) const;
    engine::ConversionPass preparePass(ui::TextPane* active, std::optional<ErrorInfo>& pending, bool& complete);
    void paneContentsChange(ui::TextPane* pane, int position, int removed, int added);
    void paneChanged();
    // An edit of the active pane converted by the live conversion; the whole pass when that
    // cannot follow it.
    void convertEdit(const LivePaneConversion::DocumentEdit& edit, bool upperCase);
    bool isInput() const;
    void upperCaseInput(const LivePaneConversion::DocumentEdit& edit);
    void paneFocused(ui::TextPane* pane);
    void passScrollBarFocusToActivePane();
    // The pass that reads the Morse pane prepared ahead, while it is not the active one.
    void prepareStandby();
    // A change the pass itself made in the Morse pane taken into the conversion kept ready for it.
    void keepStandbyUpToDate(ui::TextPane* pane, int position, int removed, int added);
    // Whether the conversion kept ready for `pane` would show exactly what the other pane holds.
    bool standbyFits(ui::TextPane* pane) const;
    std::optional<qsizetype> passiveColumn(const engine::ConversionPass* pass, const QTextBlock& line, int position,
                                           const QTextBlock& passiveLine, bool atEnd) const;
    // The pass that reads the active pane, for the mark of its selection: the live conversion's,
    // or one prepared for the mark; none when a dictionary cannot be read.
    const engine::ConversionPass* passForMarks();
    // Replaces the active pane's selection by `text` (inserts it at the caret without one).
    void typeIntoActivePane(const QString& text);

    // The text of `key` in [frmMain]: "" when the language file lacks it.
    QString textOf(const char* key) const;

    Host& host_;
    ui::WindowHost& window_;
    ui::TextPane* top_ = nullptr;
    ui::TextPane* bottom_ = nullptr;
    QLabel* topCaption_ = nullptr;
    QLabel* bottomCaption_ = nullptr;
    ui::TextPane* active_ = nullptr;
    ui::TextPane* passive_ = nullptr;
    // Set while the pass or the door writes into a pane: the panes' change signals then tell
    // no edit of the user's.
    bool converting_ = false;
    // The pass as it was last prepared, with its result, while the panes show it; reset when
    // they may not.
    std::unique_ptr<LivePaneConversion> live_;
    std::unique_ptr<LivePaneConversion> standby_;  // prepared ahead for the Morse pane while it is not active
    bool expectingKeyedMorse_ = false;
    std::optional<engine::ConversionPass> markPass_;
    LivePaneConversion::Source markSource_;
    std::optional<LivePaneConversion::DocumentEdit> pendingEdit_;  // of the active pane, until its text change
    int undoStepsSeen_ = 0;  // the active pane's undo steps after the last change the pass followed
};
