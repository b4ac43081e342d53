#pragma once

#include "dictionaries/DicList.h"
#include "engine/DictionaryEngine.h"
#include "localization/UiStrings.h"
#include "mainwin/Keyer.h"
#include "platform/settings/SettingsStore.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/Services.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QTimer;
class QToolButton;
class frmSplash;

// The main window: two panes converted into each other live, the strip of dictionary and
// keyer controls between them, and the menu bar.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder` holds pros.dic, the default dictionary and the language files.
    frmMain(QString programFolder, ui::Services services, QWidget* parent = nullptr);
    ~frmMain() override;

    enum class StartOutcome { Show, Quit };
    // The start-up sequence. `commandLine` is the whole command line as one string. Quit means
    // the program ends without showing the window.
    StartOutcome Load(const QString& commandLine);

    // Interface texts of the current language; see UiStrings.
    QString GetUiStr(const QString& What, const QString& Where);
    void SetCaption(const QString& cap);
    void IdTranslate();
    void TranslateUI();

    QString GetDic(int dn) const { return dictionaries_.GetDic(dn); }
    QString GetDn(int dn) const { return dictionaries_.GetDn(dn); }
    // Rebuilds DicFiles, DicNames and cmbDic from the stored list; false when no list is stored
    // (the message has been shown and the window closed).
    bool RefillSelector();

    QString programFolder() const { return programFolder_; }
    SettingsStore& settings() { return settings_; }
    DictionaryEngine& engine() { return engine_; }
    ui::Services& services() { return services_; }
    frmSplash* splash();  // loads (and so shows) the splash when it is not loaded
    bool splashLoaded() const { return splash_ != nullptr; }
    void closeSplash();

    // State the rest of the program reads and sets.
    QPlainTextEdit* ActiveBox = nullptr;
    QPlainTextEdit* PassiveBox = nullptr;
    bool IsChanged = false;
    bool IsTranslating = false;
    bool IsSyncingPros = false;
    QString fiNa;
    QString DicPath;
    int16_t DotTime = 0;  // one dot in milliseconds; 0 until a valid speed was set

    // Controls, named as the program names them.
    QPlainTextEdit* txtTop = nullptr;
    QPlainTextEdit* txtBottom = nullptr;
    QFrame* fraMorz = nullptr;
    QLabel* lblDic = nullptr;
    QComboBox* cmbDic = nullptr;
    QToolButton* chkRevert = nullptr;
    QToolButton* cmdDic = nullptr;
    QToolButton* chkPros = nullptr;
    QFrame* Line1 = nullptr;
    QCheckBox* chkEnableKey = nullptr;
    QToolButton* Key = nullptr;
    QLineEdit* txtWPM = nullptr;
    QScrollBar* sbWPM = nullptr;
    QLabel* lblWPM = nullptr;
    QToolButton* optA = nullptr;
    QToolButton* optB = nullptr;
    QTimer* tmrMClean = nullptr;
    QTimer* tmrUnderstand = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuEditPasteDT = nullptr;
    QAction* mnuEditFind = nullptr;
    QAction* mnuEditSelectall = nullptr;
    QAction* mnuViewOptions = nullptr;
    QAction* mnuProsigns = nullptr;
    QAction* mnuDicMan = nullptr;
    QAction* mnuViewSetFont = nullptr;
    QAction* mnuHelpHelp = nullptr;
    QAction* mnuPhpBB = nullptr;
    QAction* mnuBug = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // File commands. AskSave is true when the user cancelled; SaveDoc is true when the
    // document was written.
    bool AskSave();
    bool SaveDoc(bool SaveAs);
    void FileNew();
    void FileOpen();

    // Edit commands on the active pane.
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditSelectAll();
    void EditPasteDateTime();
    // The manual key and its speed.
    void PressKey();
    void ReleaseKey();
    void KeyerTick();
    void SpeedUpdate();
    int scrollSpeed() const;  // the speed sbWPM shows
    void setScrollSpeed(int speed);
    const keyer::Keyer& keyerState() const { return keyer_; }

    // Replaces the active pane's selection by `text` (inserts it at the caret without one).
    void TypeIntoActivePane(const QString& text);

Q_SIGNALS:
    // The window was closed and the program ends: every other window closes with it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Construction, one concern each.
    void createPanes();
    void createStrip();
    void createActions();
    void createMenus();
    void createTimers();
    void applyPictures();
    // The find, print, font, help and About commands (frmMainCommands.cpp).
    void connectDialogCommands();

    // Conversion pass helpers.
    int16_t conversionMode() const;
    void convertIntoPassivePane(std::optional<ErrorInfo>& pending);
    void runProsignPass(std::optional<ErrorInfo>& pending);
    void paneChanged();
    void paneFocused(QPlainTextEdit* pane);
    void prosignCheckClicked();
    void prosignMenuTriggered();

    // Layout.
    void Resize();

    // The manual key.
    void connectKeyer();
    bool keyEventForKey(QEvent* event);
    void enableKeyClicked();
    void updateKeyerTimer();

    // Start-up steps.
    bool checkLanguageFile();
    void readStoredOptions();
    void openCommandLineDocument(const QString& commandLine);
    void failureReport(const ErrorInfo& error);
    void showCantLoadDicList();
    void step(const QString& text);
    void writeSetting(const QString& section, const QString& key, const QString& value);

    // GetUiStr for messages: "" when the text cannot be read.
    QString uiText(const char* key, const char* section);

    // File command helpers.
    void showFileError(const QString& description);
    void emptyPanes();
    // The hourglass for file reading and writing.
    static std::function<void(bool)> busyHook();

    QString programFolder_;
    ui::Services services_;
    SettingsStore settings_;
    localization::UiStrings uiStrings_;
    DictionaryEngine engine_;
    diclist::DicTables dictionaries_;
    std::unique_ptr<frmSplash> splash_;
    keyer::Keyer keyer_;
    bool keyerRunning_ = false;
    text::Encoding documentEncoding_ = text::Encoding::Utf8;  // the open document's, kept when saving
    QString lastDialogFolder_;
    bool started_ = false;
};
