// What the panes' pass is made of, the controls that choose it, and its problems told.
#include "mainwin/MainWindow.h"
#include "mainwin/DictionaryChoice.h"
#include "mainwin/DictionarySelector.h"
#include "mainwin/KeyPanel.h"
#include "mainwin/PanePair.h"
#include "mainwin/Playback.h"

#include "platform/ui/BusyCursor.h"
#include "platform/ui/pane/TextPane.h"

#include "documents/DocumentFiles.h"
#include "engine/ConversionPass.h"
#include "engine/PassRecipe.h"
#include "engine/EngineErrors.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/PaneText.h"

#include <QAction>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <new>
#include <utility>

namespace {

void keepPending(std::optional<ErrorInfo>& pending, std::optional<ErrorInfo> error) {
    if (error) pending = std::move(error);
}

}  // namespace

// The title ends in Qt's changed mark: "*" after the document's name while it has unsaved changes.
void MainWindow::setCaption(const QString& cap) {
    QString title = textOf("Title") + QStringLiteral(" - [") + cap + QStringLiteral("]");
    // Qt reads "[*]" in a title as the modified marker; a document named "*" must show as it is.
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title + QStringLiteral("[*]"));
    setWindowModified(document_.isChanged());
}

// While the key is on, a pass runs at every element the key writes: the same problem is shown
// once, until the dictionary, the choice or the key changes, and the key waits while the user
// reads it.
void MainWindow::passProblem(const QString& description) {
    const QString problem = description + u'\n' + chosenDictionary();
    if (!keyPanel_->shouldShowProblem(problem)) return;
    services_.messages->inform(this, description, ui::MsgIcon::Warning);
    keyPanel_->problemShown();
}

// Loads the selected dictionary and, when the prosign pass is on, pros.dic, each read afresh.
// A dictionary that cannot be loaded leaves its tables empty (it then converts nothing) and is
// reported when the pass has run.
engine::ConversionPass MainWindow::preparePass(engine::PairDirection mode, std::optional<ErrorInfo>& pending, bool& complete) {
    engine::PassRecipe recipe{chosenDictionary(), prosignFile(), mode, morseLayout_};
    complete = true;
    if (!recipe.prosigns.isEmpty() && !documents::isFile(recipe.prosigns)) {
        complete = false;
        services_.messages->inform(this, textOf("CantFindProsDic"), ui::MsgIcon::Warning);
        recipe.prosigns.clear();
    }
    engine::PassLoad loaded = passMaker_.load(recipe);
    complete = complete && loaded.complete();
    keepPending(pending, inInterfaceLanguage(std::move(loaded.dictionary), passMaker_.dictionary()));
    keepPending(pending, inInterfaceLanguage(std::move(loaded.prosigns), passMaker_.prosigns()));
    engine::ConversionPass pass = passMaker_.pass(recipe);
    pass.setReadBackBetweenPasses(pane::readBack);
    return pass;
}

// The dictionary engine tells a file that is missing, has an odd number of lines or cannot be
// read in fixed English words; the user reads them in the interface language.
std::optional<ErrorInfo> MainWindow::inInterfaceLanguage(std::optional<ErrorInfo> error, const engine::DictionaryEngine& engine) {
    if (!error) return error;
    if (error->number == errors::FileAccess && engine.readProblem()) {
        if (const QString text = textOf("DicUnreadable"); !text.isEmpty())
            error->description = text + QStringLiteral(": ") + ui::fileProblemText(*this, engine.readProblem());
        return error;
    }
    const char* key = nullptr;
    if (error->number == errors::DictionaryNotFound && error->description == QStringLiteral("The dictionary file is not found.")) key = "DicNotFound";
    if (error->number == errors::DictionaryInvalid && error->description == QStringLiteral("The dictionary file is invalid")) key = "DicInvalid";
    if (!key) return error;
    if (const QString text = textOf(key); !text.isEmpty()) error->description = text;
    return error;
}

// Qt has already toggled the one the user clicked.
void MainWindow::prosignsChosen(bool on) {
    if (syncingProsignControls_) return;
    syncingProsignControls_ = true;
    prosignAction_->setChecked(on);
    prosignButton_->setChecked(on);
    panes_->convertPanes();
    syncingProsignControls_ = false;
}

// The menu item and the strip button choose the form together. A Morse pane the user types in
// is rewritten in the new form (one undo step); otherwise the pass writes it anew.
void MainWindow::morseLayoutChosen(bool compact) {
    compactAction_->setChecked(compact);
    compactButton_->setChecked(compact);
    morseLayout_ = compact ? engine::morse::Layout::Compact : engine::morse::Layout::Spaced;
    if (!settings_.write(keys::section::Options, keys::CompactMorse, compact ? QStringLiteral("1") : QStringLiteral("0"))) {
        services_.messages->inform(this, ui::settingsProblemText(*this, settings_.problem()), ui::MsgIcon::Critical);
    }
    if (panes_->morseIsPassive()) {
        panes_->convertPanes();
        return;
    }
    try {
        const QString morse = pane::plainText(panes_->morsePane());
        const engine::morse::Layout before = compact ? engine::morse::Layout::Spaced : engine::morse::Layout::Compact;
        pane::rewriteAsUndoStep(panes_->morsePane(), compact ? engine::morse::compactForm(morse, before) : engine::morse::spacedForm(morse, before));
    } catch (const std::bad_alloc&) {
        passProblem(engine::outOfStringSpace().description);  // the pane keeps its form
    }
}

QString MainWindow::chosenDictionary() const { return dictionaryChoice_->chosenFile(); }

QString MainWindow::prosignFile() const {
    return prosignAction_->isChecked() ? engine::prosignFile(programFolder_) : QString();
}

bool MainWindow::reversed() const { return reverseButton_->isChecked(); }

void MainWindow::panesEdited() {
    document_.setChanged();
    if (!isWindowModified()) setWindowModified(true);
}

void MainWindow::activePaneChanged() {
    topActiveMark_->setVisible(panes_->active() == panes_->top());
    bottomActiveMark_->setVisible(panes_->active() == panes_->bottom());
}

bool MainWindow::showsPlayedMorse() const { return playback_ && playback_->isPlaying(); }
