#pragma once

#include "dictionaries/DicList.h"
#include "documents/Document.h"
#include "mainwin/FileCommands.h"
#include "mainwin/Recovery.h"
#include "engine/DictionaryEngine.h"
#include "engine/PassRecipe.h"
#include "engine/MorseForms.h"
#include "keyer/KeyClock.h"
#include "mainwin/PanePair.h"
#include "localization/UiStrings.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Announcement.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/Services.h"
#include "platform/ui/WindowHost.h"
#include "sound/AudioOutput.h"
#include "sound/MorseNotation.h"
#include "sound/listen/AudioInput.h"

#include <QMainWindow>
#include <QTextCursor>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
namespace ui {
class TextPane;
}
class QScrollBar;
class QTimer;
class QToolButton;
namespace engine {
class ConversionPass;
}
namespace passband {
class SignalStrip;
}
class DictionaryChoice;
class KeyPanel;
class ListeningCommand;
class Playback;
class RecordingReader;
class SplashScreen;
class StartUp;
class DictionarySelector;

// The main window: two panes converted into each other live, the strip of dictionary, key and
// sound controls between them, and the menu bar. It keeps the menus, the strip's layout and
// ui::WindowHost, and wires its roles together (PanePair, KeyPanel, Playback, FileCommands,
// RecordingReader, Recovery, StartUp, DictionaryChoice); each sees the others only through
// the interface the wiring hands it. Its controls carry the object names the language files
// use (txtTop, cmbDic, mnuFileOpen, ...); the dialogs see it only as a ui::WindowHost.
class MainWindow : public QMainWindow, public ui::WindowHost, private PanePair::Host, private Recovery::Window,
                   private FileCommands::Window {
    Q_OBJECT
public:
    // `programFolder` holds pros.dic, the default dictionary and the language files; the Morse
    // is played and the manual key sounded on the outputs `audioOutputs` makes; the key's events
    // are timed, and its decisions woken, by `keyClock`; Sound > Listen reads the inputs
    // `audioInputs` makes.
    MainWindow(QString programFolder, ui::Services services,
               sound::AudioOutputFactory audioOutputs = sound::qtAudioOutputFactory(),
               std::shared_ptr<keyer::KeyClock> keyClock = keyer::machineKeyClock(),
               listen::AudioInputFactory audioInputs = listen::qtAudioInputFactory(), QWidget* parent = nullptr);
    ~MainWindow() override;

    enum class StartOutcome { Show, Quit, Failed };
    // The start-up sequence. `commandLine` is the whole command line as one string. Quit means
    // the program ends without showing the window, its task done; Failed that it ends because
    // it cannot run (the message has been shown).
    StartOutcome start(const QString& commandLine);

    // ui::WindowHost
    QWidget* window() override { return this; }
    QString programFolder() const override { return programFolder_; }
    SettingsStore& settings() override { return settings_; }
    ui::Services& services() override { return services_; }
    std::optional<QString> uiText(const QString& key, const QString& section) override;
    ui::TextPane* activePane() override { return panes_->active(); }
    QString documentName() const override { return document_.path(); }
    QFont paneFont() const override;
    void setPaneFont(const QFont& font) override;
    void languageChanged() override;
    bool dictionaryListChanged() override { return refillDictionarySelector(); }
    void showHelp(QWidget* from, const QString& page) override;
    void whenClosed(QObject* context, std::function<void()> action) override;

    // The title: the program's name and `cap`, the document's name or "Untitled".
    void setCaption(const QString& cap) override;

    // Whether the document has changes that are not saved.
    bool isDocumentChanged() const override { return document_.isChanged(); }
    // The splash of the start-up, while it is loaded.
    SplashScreen* splashScreen() const;

Q_SIGNALS:
    // The window was closed and the program ends: every other window closes with it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Construction, one concern each.
    void createPanes();
    void createStrip();
    void createActions();
    void createMenus();
    void orderTabAsShown();
    void createSound();
    void createListening();
    void createTimers();
    void applyPictures();
    // The find, print, font, help and About commands (MainWindowCommands.cpp).
    void connectDialogCommands();

    // PanePair::Host: what the pass is made of, and what the panes tell.
    QString chosenDictionary() const override;
    QString prosignFile() const override;
    bool reversed() const override;
    engine::morse::Layout morseLayout() const override { return morseLayout_; }
    // `complete` is false when a dictionary could not be read: such a pass is not kept.
    engine::ConversionPass preparePass(engine::PairDirection mode, std::optional<ErrorInfo>& pending, bool& complete) override;
    // While the key is on, the same problem is shown once (see KeyPanel).
    void passProblem(const QString& description) override;
    void panesEdited() override;
    void activePaneChanged() override;
    bool showsPlayedMorse() const override;

    std::optional<ErrorInfo> inInterfaceLanguage(std::optional<ErrorInfo> error, const engine::DictionaryEngine& engine);
    // The menu item and the strip's button turn the prosign pass on and off together.
    void prosignsChosen(bool on);
    void morseLayoutChosen(bool compact);
    void applyLanguage();

    // The dictionary list in the selector. False when no list is stored (the message has been
    // shown and the window closed).
    bool refillDictionarySelector();
    void layOutPanes();
    void layOutStrip();

    // What atomic writes killed half-way left in the folders this program writes to.
    void clearAbandonedTemporaries();
    // Recovery::Window: what a recovery copy of unsaved changes holds, and one put back
    // (MainWindowRecovery.cpp).
    documents::RecoveryCopy recoveryCopy() const override;
    void restoreRecoveryCopy(const documents::RecoveryCopy& copy) override;

    // Text the program wrote into `pane` told to screen readers (View > Announce New Text), a
    // line at a time.
    void announceLines(ui::TextPane* pane) override;
    void announceChosen(bool on);

    // Start-up steps.
    void readStoredOptions();
    void openCommandLineDocument(const QString& commandLine);
    void failureReport(const ErrorInfo& error);
    void showCantLoadDicList(const QString& detail = {});

    // The text of `key` in `section` for messages and captions: "" when it cannot be read.
    QString textOf(const char* key, const char* section = "frmMain");

    QString programFolder_;
    ui::Services services_;
    SettingsStore settings_;
    localization::UiStrings uiStrings_;
    engine::PassMaker passMaker_;  // the dictionaries of the panes' pass
    std::unique_ptr<DictionaryChoice> dictionaryChoice_;
    std::unique_ptr<StartUp> startUp_;
    std::shared_ptr<keyer::KeyClock> keyClock_;  // handed to the key panel
    bool started_ = false;

    // The document and the roles, each gone before what it was handed.
    documents::Document document_;
    std::unique_ptr<PanePair> panes_;
    std::unique_ptr<KeyPanel> keyPanel_;
    std::unique_ptr<Recovery> recovery_;
    bool syncingProsignControls_ = false;
    QString dictionaryFolder_;
    engine::morse::Layout morseLayout_ = engine::morse::Layout::Spaced;

    // Controls.
    QFrame* lowerHalf_ = nullptr;
    int stripHeight_ = 0;  // the strip's rows, above the lower pane
    bool applyingPictures_ = false;
    QLabel* dictionaryLabel_ = nullptr;
    DictionarySelector* dictionarySelector_ = nullptr;
    QToolButton* reverseButton_ = nullptr;
    QToolButton* dictionariesButton_ = nullptr;
    QToolButton* prosignButton_ = nullptr;
    QToolButton* compactButton_ = nullptr;
    QFrame* stripSeparator_ = nullptr;
    QToolButton* bottomActiveMark_ = nullptr;
    QToolButton* topActiveMark_ = nullptr;
    QTimer* cacheCleanTimer_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* cutAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* insertDateTimeAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* selectAllAction_ = nullptr;
    QAction* optionsAction_ = nullptr;
    QAction* prosignAction_ = nullptr;
    QAction* compactAction_ = nullptr;
    QAction* announceAction_ = nullptr;
    QAction* dictionaryManagerAction_ = nullptr;
    QAction* fontAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* forumAction_ = nullptr;
    QAction* bugReportAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* otherPaneAction_ = nullptr;  // the focus to the other pane

    sound::AudioOutputFactory audioOutputs_;
    std::unique_ptr<Playback> playback_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<RecordingReader> recordingReader_;
    passband::SignalStrip* signalStrip_ = nullptr;
    listen::AudioInputFactory audioInputs_;
    std::unique_ptr<ListeningCommand> listening_;  // Sound > Listen (src/listening)
};
