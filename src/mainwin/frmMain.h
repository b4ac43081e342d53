#pragma once

#include "dictionaries/DicList.h"
#include "engine/mdlLexiport.h"
#include "localization/UiStrings.h"
#include "platform/settings/SettingsStore.h"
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
    mdlLexiport& engine() { return engine_; }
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

    // Edit commands on the active pane.
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditSelectAll();
    void EditPasteDateTime();
    // Replaces the active pane's selection by `text` (inserts it at the caret without one).
    void TypeIntoActivePane(const QString& text);

protected:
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

    // Start-up steps.
    bool checkLanguageFile();
    void readStoredOptions();
    void openCommandLineDocument(const QString& commandLine);
    void failureReport(const ErrorInfo& error);
    void showCantLoadDicList();
    void step(const QString& text);
    void writeSetting(const QString& section, const QString& key, const QString& value);
    // The hourglass for file reading and writing.
    static std::function<void(bool)> busyHook();

    QString programFolder_;
    ui::Services services_;
    SettingsStore settings_;
    localization::UiStrings uiStrings_;
    mdlLexiport engine_;
    diclist::DicTables dictionaries_;
    std::unique_ptr<frmSplash> splash_;
    bool started_ = false;
};
