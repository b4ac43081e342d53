#pragma once

#include "dictionaries/DicList.h"
#include "documents/Document.h"
#include "documents/RecoveryStore.h"
#include "engine/DictionaryEngine.h"
#include "engine/MorseForms.h"
#include "keyer/KeyClock.h"
#include "keyer/MorseKeyer.h"
#include "mainwin/LivePaneConversion.h"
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
class QPlainTextEdit;
class QScrollBar;
class QTimer;
class QToolButton;
namespace engine {
class ConversionPass;
}
class SplashScreen;
class DictionarySelector;
class ListeningCommand;
namespace sound {
class MorsePlayer;
class Sidetone;
struct SoundExportResult;
}
namespace keyer {
class KeyInputMenu;
struct KeyerSettings;
}
namespace spectrum {
class SignalStrip;
}
namespace recording {
struct RecordingResult;
struct RecordingFileResult;
}

// The main window: two panes converted into each other live, the strip of dictionary and
// keyer controls between them, and the menu bar. Its controls carry the object names the
// language files use (txtTop, cmbDic, mnuFileOpen, ...); the dialogs see it only as a
// ui::WindowHost.
class MainWindow : public QMainWindow, public ui::WindowHost {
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
    QPlainTextEdit* activePane() override { return activePane_; }
    QString documentName() const override { return document_.path(); }
    QFont paneFont() const override;
    void setPaneFont(const QFont& font) override;
    void languageChanged() override;
    bool dictionaryListChanged() override { return refillDictionarySelector(); }
    void showHelp(QWidget* from, const QString& page) override;
    void whenClosed(QObject* context, std::function<void()> action) override;

    // The conversion pass: the active pane converted into the passive one, as after an edit.
    void convertPanes();
    // The title: the program's name and `cap`, the document's name or "Untitled".
    void setCaption(const QString& cap);
    int scrollSpeed() const;  // the speed the speed scroll bar shows

    // Whether the document has changes that are not saved.
    bool isDocumentChanged() const { return document_.isChanged(); }
    // The manual key's timing: its input, speed and choices.
    const keyer::MorseKeyer& keyer() const { return keyer_; }
    // The splash of the start-up, while it is loaded.
    SplashScreen* splashScreen() const { return splash_.get(); }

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
    void createTimers();
    void applyPictures();
    // The find, print, font, help and About commands (MainWindowCommands.cpp).
    void connectDialogCommands();

    // The conversion pass helpers.
    // `complete` is false when a dictionary could not be read: such a pass is not kept.
    engine::ConversionPass preparePass(std::optional<ErrorInfo>& pending, bool& complete);
    LivePaneConversion::Source passSource() const;
    void reportPassProblem(const QString& description);
    std::optional<ErrorInfo> inInterfaceLanguage(std::optional<ErrorInfo> error, const engine::DictionaryEngine& engine);
    engine::PairDirection conversionMode() const;
    void paneContentsChange(QPlainTextEdit* pane, int position, int removed, int added);
    void paneChanged();
    // An edit of the active pane converted by the live conversion; the whole pass when that
    // cannot follow it.
    void convertEdit(const LivePaneConversion::DocumentEdit& edit);
    bool isInput() const;
    void upperCaseInput(const LivePaneConversion::DocumentEdit& edit);
    void paneFocused(QPlainTextEdit* pane);
    void showCaretInPassivePane();
    void showSelectionInPassivePane();
    void passScrollBarFocusToActivePane();
    void prosignCheckClicked();
    void prosignMenuTriggered();
    // The Morse pane (the lower one, or the upper one while the direction is reversed) wraps at
    // word gaps and writes the chosen form of Morse; the text pane keeps the user's lines.
    QPlainTextEdit* morsePane() const;
    QPlainTextEdit* textPane() const;
    bool morseIsPassive() const { return passivePane_ == morsePane(); }
    void updatePaneRoles();
    void morseLayoutChosen(bool compact);
    void applyLanguage();

    // The dictionary list in the selector. False when no list is stored (the message has been
    // shown and the window closed).
    bool refillDictionarySelector();
    // A first start: the default list is stored when the settings hold no list at all.
    diclist::Outcome storeDefaultDictionaryListWhenNone();
    QString dictionaryFile(int dn) const { return dictionaries_.filePath(dn); }
    // The user's choice in the selector is kept for the next start; at start-up it is selected
    // again while the list holds its file.
    void dictionaryChosen();
    void selectStoredDictionary();
    // Selects the entry of `file` and `name` (see DicTables::entryNumber); false when there is none.
    bool selectDictionary(const QString& file, const QString& name = {});

    void layOutPanes();
    void layOutStrip();
    // The window's place and size: where the user left it, or a first place on the screen.
    void placeWindow();
    void keepWindowPlace();

    // File commands. askToSave is true when the user cancelled; saveDocument is true when the
    // document was written.
    bool askToSave();
    bool saveDocument(bool saveAs);
    bool askToSaveInUtf8();
    void newDocument();
    void openDocumentWithDialog();
    void clearAbandonedTemporaries();
    documents::OpenResult openWithinMemory(const QString& path);
    void showDocument(documents::OpenResult opened);
    QString paneTextForSaving(QPlainTextEdit* pane) const;
    void showFileError(const QString& description);
    void showFileError(const text::FileProblem& problem);
    // The problem told in the interface language (in English when the language file lacks it).
    QString fileProblemText(const text::FileProblem& problem);
    void emptyPanes();

    // The recovery copy of unsaved changes, and the offer to restore one that a crash left
    // (MainWindowRecovery.cpp).
    void setUpRecovery();
    void scheduleRecoveryCopy();
    documents::RecoveryCopy recoveryCopy() const;
    void keepRecoveryCopy();
    void dropRecoveryCopy();
    void offerRecovery();
    void restoreRecoveryCopy(const documents::RecoveryCopy& copy);

    // Edit commands on the active pane.
    void undo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void insertDateTime();
    // Replaces the active pane's selection by `text` (inserts it at the caret without one).
    void typeIntoActivePane(const QString& text);

    // The manual key and its speed (MainWindowKeyer.cpp). The key's button passes its events
    // to the keyer with the times of keyClock_; the keyer's notation goes into the Morse pane.
    enum class KeyPart { StraightKey, DotPaddle, DashPaddle };
    // What holds the straight key or a paddle down: the mouse on the key's button, a keyboard
    // key, or both; it comes up when neither does.
    struct KeyHold {
        bool mouse = false;
        bool keyboard = false;
        bool down() const { return mouse || keyboard; }
    };
    void connectKeyer();
    void createKeyerMenu();
    // View > Manual Key > Key (Ctrl+K): the key on, with the focus; off from the key itself.
    void keyCommand();
    void pickKeyingKey();
    // A shortcut that starts with the Ctrl key holding the straight key: the key comes up unkeyed.
    void shortcutFromTheKey(const QKeyEvent& event);
    bool keyEventForKey(QEvent* event);
    bool mouseOnKey(QMouseEvent* event);
    bool keyboardOnKey(QKeyEvent* event);
    std::optional<KeyPart> keyPartForMouse(Qt::MouseButton button) const;
    std::optional<KeyPart> keyPartForKeyboard(const QKeyEvent& event) const;
    void holdKey(KeyPart part, bool byMouse, bool down);
    void releaseAllHolds();
    void pressKey();
    void releaseKey();
    void pressPaddle(keyer::Paddle paddle);
    void releasePaddle(keyer::Paddle paddle);
    keyer::KeyTime keyNow() const;
    void keyerDue();
    void takeKeyerOutput();
    void keyToneChanged(bool down);
    void nameKeyByState();
    // Text the program wrote into `pane` at `position` told to screen readers (View > Announce
    // New Text): a word at a time while keying, a line at a time otherwise.
    void announceKeyedWords(QPlainTextEdit* pane, int keyedFrom);
    void announceLines(QPlainTextEdit* pane);
    void announceChosen(bool on);
    void showKeyElement(std::optional<keyer::Element> element);
    void writeKeyedMorse(qsizetype retracted, const QString& notation);
    void holdKeyerToItsText();
    void showFollowedSpeed();
    void speedChanged();
    void setScrollSpeed(int speed);
    void enableKeyClicked();
    void updateKeyerTimer();
    void keyerChoiceMade();
    void showKeyerChoices(const keyer::KeyerSettings& choices);

    // File > Open recording (MainWindowRecording.cpp): the Morse of a sound file.
    void createRecordingCommand();
    void openRecordingWithDialog();
    // The signal strip above the Morse pane while a recording is read; a tone clicked on it
    // reads the recording again through the filter around that tone.
    void createSignalStrip();
    void translateSignalStrip();
    void openRecording(const QString& path);
    recording::RecordingFileResult readRecordingWithProgress(const QString& path);
    void showRecordingProblem(const recording::RecordingResult& result);
    QString recordingFileFilter();
    void showRecordingFileProblem(const recording::RecordingFileResult& read);
    void showUnreadableStretches(const recording::RecordingResult& result);

    // Sound (MainWindowSound.cpp): playing the Morse, the manual key's sidetone, the sound
    // options and File > Export Sound.
    struct PlayedMorse;
    void createSoundControls();
    void connectSound();
    void playMorse();
    void pauseClicked(bool pause);
    void stopMorse();
    std::optional<PlayedMorse> morseToPlay();
    sound::MorseForm formOfMorse(const QString& morse, qsizetype from, qsizetype to) const;
    void playerStateChanged();
    void showSounding(qsizetype position);
    void highlightInPane(sound::TextSpan span);
    void paneEditedWhilePlaying(QPlainTextEdit* pane, int position);
    void checkPlayedText();
    void endPlaying(bool restoreSelection);
    void playerFailed(sound::AudioError error, const QString& detail);
    void updateSidetone();
    // The manual key went down (true) or up: the sidetone follows it.
    void sidetoneKey(bool down);
    void sidetoneFailed(sound::AudioError error, const QString& detail);
    void showSidetoneProblem();
    void keySwitchedForSidetoneProblem(bool on);
    void openSoundOptions();
    void exportSound();
    sound::SoundExportResult runExportJob(const QString& morse, const QString& path);
    QString soundFileFilter();
    // The text of `key` in [frmMain], or `fallback` when the language file has none.
    QString textOr(const char* key, const char* fallback);
    QString soundProblem(sound::AudioError error, const QString& detail, const char* noDeviceKey,
                         const char* failedKey);

    // Start-up steps.
    SplashScreen* splash();  // loads (and so shows) the splash when it is not loaded
    void closeSplash();
    bool checkLanguageFile();
    // Says once, at start-up, that the stored interface language is not installed.
    void tellUnusableLanguage();
    void readStoredOptions();
    void openCommandLineDocument(const QString& commandLine);
    void failureReport(const ErrorInfo& error);
    void showCantLoadDicList(const QString& detail = {});
    void step(const QString& text);
    // The step line of `key` in [StartupSteps]; `builtIn` when the language file lacks it.
    QString stepText(const char* key, const char* builtIn);
    void writeSetting(const QString& section, const QString& key, const QString& value);

    // The text of `key` in `section` for messages and captions: "" when it cannot be read.
    QString textOf(const char* key, const char* section = "frmMain");

    QString programFolder_;
    ui::Services services_;
    SettingsStore settings_;
    localization::UiStrings uiStrings_;
    engine::DictionaryEngine engine_;
    engine::DictionaryEngine prosignEngine_;
    diclist::DicTables dictionaries_;
    std::unique_ptr<SplashScreen> splash_;
    keyer::MorseKeyer keyer_;
    std::shared_ptr<keyer::KeyClock> keyClock_;  // the one clock of the key's events and of its wake-ups
    class ManualKeyTiming* keyTiming_ = nullptr;  // the key's marks and gaps, for their timing picture
    bool keyerRunning_ = false;
    std::array<KeyHold, 3> keyHolds_{};             // by KeyPart
    std::optional<keyer::Element> shownElement_;    // on the key's button; nothing: its caption
    int shownSpeed_ = 0;                            // the keyer's speed the speed box was last given
    QPlainTextEdit* keyedPane_ = nullptr;           // where the key last wrote, and the length
    qsizetype keyedLength_ = -1;                    // of that pane's text just after
    QString reportedWhileKeying_;  // the problem of the pass last shown while the key was on
    QString lastDialogFolder_;
    bool started_ = false;

    // The document and the pass.
    QPlainTextEdit* activePane_ = nullptr;
    QPlainTextEdit* passivePane_ = nullptr;
    documents::Document document_;
    documents::RecoveryStore recovery_;
    QTimer* recoveryTimer_ = nullptr;
    qint64 recoveryPendingSince_ = 0;  // when the recovery timer was started after the last copy
    bool converting_ = false;
    // The pass as it was last prepared, with its result, while the panes show it; reset when
    // they may not.
    std::unique_ptr<LivePaneConversion> live_;
    std::optional<LivePaneConversion::DocumentEdit> pendingEdit_;  // of the active pane, until its text change
    int undoStepsSeen_ = 0;  // the active pane's undo steps after the last change the pass followed
    bool syncingProsignControls_ = false;
    QString dictionaryFolder_;
    engine::morse::Layout morseLayout_ = engine::morse::Layout::Spaced;

    // Controls.
    QPlainTextEdit* topPane_ = nullptr;
    QPlainTextEdit* bottomPane_ = nullptr;
    QFrame* lowerHalf_ = nullptr;
    spectrum::SignalStrip* signalStrip_ = nullptr;
    QString lastRecording_;
    int stripHeight_ = 0;  // the strip's rows, above the lower pane
    bool applyingPictures_ = false;
    QLabel* dictionaryLabel_ = nullptr;
    DictionarySelector* dictionarySelector_ = nullptr;
    QToolButton* reverseButton_ = nullptr;
    QToolButton* dictionariesButton_ = nullptr;
    QToolButton* prosignButton_ = nullptr;
    QToolButton* compactButton_ = nullptr;
    QLabel* topCaption_ = nullptr;
    QLabel* bottomCaption_ = nullptr;
    QFrame* stripSeparator_ = nullptr;
    QCheckBox* keyEnabledBox_ = nullptr;
    QToolButton* keyButton_ = nullptr;
    QLineEdit* speedBox_ = nullptr;
    QScrollBar* speedScrollBar_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QToolButton* bottomActiveMark_ = nullptr;
    QToolButton* topActiveMark_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QToolButton* pauseButton_ = nullptr;
    QToolButton* stopButton_ = nullptr;
    QTimer* cacheCleanTimer_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* soundMenu_ = nullptr;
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
    int keyedWordsFrom_ = 0;  // where the text pane holds keyed letters not yet told
    QAction* dictionaryManagerAction_ = nullptr;
    QAction* fontAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* forumAction_ = nullptr;
    QAction* bugReportAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* otherPaneAction_ = nullptr;  // the focus to the other pane
    QAction* exportSoundAction_ = nullptr;
    QAction* playAction_ = nullptr;
    QAction* pauseAction_ = nullptr;
    QAction* stopAction_ = nullptr;
    QAction* soundOptionsAction_ = nullptr;

    // Sound.
    // What is playing: the pane it comes from and the part of it (the selection, or all of the
    // Morse pane), and the Morse sounded: the Morse pane's own text, or the Morse of the text
    // pane's selection.
    struct PlayedMorse {
        QPlainTextEdit* pane = nullptr;
        qsizetype paneFrom = 0, paneTo = 0;
        QString morse;
        qsizetype from = 0, to = 0;  // in `morse`
        bool paneHoldsMorse = false;  // `morse` is the pane's text: its positions are the pane's
        sound::MorseForm form = sound::MorseForm::Spaced;
        QTextCursor selection;  // the pane's selection, given back when the playing ends
        QString paneText;       // the pane's text up to paneTo, as it was (with plain spaces)
        bool checkPending = false;
        QString status;         // what the status bar says of the character sounding
    };
    sound::AudioOutputFactory audioOutputs_;
    listen::AudioInputFactory audioInputs_;
    std::unique_ptr<ListeningCommand> listening_;  // Sound > Listen (src/listening)
    std::unique_ptr<sound::MorsePlayer> player_;
    std::unique_ptr<sound::Sidetone> sidetone_;
    std::optional<PlayedMorse> played_;
    QString sidetoneProblem_;            // told once a session, and shown in the sound options
    bool sidetoneProblemShown_ = false;
    bool sidetoneProblemInBar_ = false;  // until the key is switched off
    QString lastSoundFile_;
    QAction* openRecordingAction_ = nullptr;
    QMenu* keyMenu_ = nullptr;
    keyer::KeyInputMenu* keyInputs_ = nullptr;  // keys outside the window, keying out
    QAction* straightKeyAction_ = nullptr;
    QAction* paddlesAction_ = nullptr;
    QAction* iambicAAction_ = nullptr;
    QAction* iambicBAction_ = nullptr;
    QAction* followSpeedAction_ = nullptr;
    QAction* keyOnAction_ = nullptr;
    QAction* keyPickAction_ = nullptr;
    int straightKeyKey_ = 0;       // the user's own key for the straight key; 0: none
    int straightKeyHeldBy_ = 0;    // the keyboard key holding the straight key down
};
