#include "platform/ui/DialogLook.h"
#include "mainwin/MainWindow.h"
#include "mainwin/PanePair.h"
#include "platform/ui/pane/TextPane.h"

#include "platform/ui/Announcement.h"
#include "platform/ui/PaneText.h"

#include "dictionaries/DictionaryManager.h"
#include "keyer/inputs/KeyInputMenu.h"
#include "listening/ListeningCommand.h"
#include "localization/LanguageDialog.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/PaletteColours.h"
#include "platform/ui/ContextMenuKey.h"
#include "platform/ui/LayoutMnemonics.h"
#include "platform/ui/PaintThreads.h"
#include "platform/ui/PaneFont.h"
#include "platform/ui/ReversedSlider.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/Twips.h"
#include "mainwin/DictionarySelector.h"
#include "mainwin/DictionaryChoice.h"
#include "mainwin/KeyPanel.h"
#include "mainwin/RecordingReader.h"
#include "mainwin/Playback.h"
#include "platform/ui/WrappedLines.h"
#include "mainwin/SplashScreen.h"
#include "mainwin/StartUp.h"
#include "mainwin/WindowPlace.h"
#include "practice/PracticeWindow.h"
#include "sound/MorsePlayer.h"
#include "sound/Sidetone.h"
#include "sound/recording/RecordingDecoder.h"
#include "sound/listen/SignalSpots.h"
#include "sound/passband/view/SignalStrip.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QScreen>
#include <QStyle>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <vector>

namespace {

// Labels, the selector and captioned buttons grow with their texts; the other controls keep
// their design widths.
bool showsText(const QWidget* control) {
    // Labels and combo boxes pass even when empty. A button passes only with a text and no icon,
    // so a picture button starts to grow when applyPictures falls back to a letter, while the
    // key's check box, made without a caption, keeps its width.
    if (qobject_cast<const QLabel*>(control) || qobject_cast<const QComboBox*>(control)) return true;
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return button && !button->text().isEmpty() && button->icon().isNull();
}

QToolButton* makePictureButton(QWidget* parent, const char* name, bool checkable) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(checkable);
    button->setAutoRaise(false);
    // Qt still draws the text of an icon-only button while it has no icon; the letter fallback in
    // applyPictures relies on that.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

}  // namespace

MainWindow::MainWindow(QString programFolder, ui::Services services, sound::AudioOutputFactory audioOutputs,
                       std::shared_ptr<keyer::KeyClock> keyClock, listen::AudioInputFactory audioInputs, QWidget* parent)
    : QMainWindow(parent),
      programFolder_(std::move(programFolder)),
      services_(std::move(services)),
      settings_(keys::Application),
      uiStrings_(programFolder_, settings_),
      startUp_(std::make_unique<StartUp>(*this, uiStrings_)),
      keyClock_(std::move(keyClock)),
      audioOutputs_(std::move(audioOutputs)),
      audioInputs_(std::move(audioInputs)) {
    ui::keepPaintThreads();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tappograph - [Untitled][*]"));
    setFont(ui::dialogFont(9.75));

    createPanes();
    createStrip();
    createActions();
    createMenus();
    createSound();
    createTimers();
    applyPictures();
    viewMenu_->addMenu(keyPanel_->menu());
    recordingReader_ = std::make_unique<RecordingReader>(*this, static_cast<DocumentDoor&>(*fileCommands_), statusBar(),
                                                         fileCommands_->dialogFolder(), panes_->morsePane()->parentWidget());
    fileMenu_->insertAction(saveAction_, recordingReader_->command());
    signalStrip_ = recordingReader_->signalStrip();
    connect(signalStrip_, &passband::SignalStrip::shownChanged, this, [this](bool shown) {
        layOutPanes();
        if (!shown) panes_->morsePane()->setFocus();
    });
    createListening();
    connectDialogCommands();
    recovery_ = std::make_unique<Recovery>(*this, static_cast<Recovery::Window&>(*this));
    connect(fileCommands_.get(), &FileCommands::recoveryCopyObsolete, recovery_.get(), &Recovery::dropCopy);
    // After the panes' own change handlers, which mark the document changed.
    for (ui::TextPane* pane : {panes_->top(), panes_->bottom()}) {
        connect(pane, &ui::TextPane::textChanged, recovery_.get(), &Recovery::scheduleCopy);
    }
    orderTabAsShown();
    ui::openContextMenusWithShiftF10(*QCoreApplication::instance());
    ui::matchMnemonicsInEitherLayout(*QCoreApplication::instance());

    passMaker_.dictionary().setBusyHook(ui::busyCursorHook());
    passMaker_.prosigns().setBusyHook(ui::busyCursorHook());
    resize(twipsToPixels(10770, this), twipsToPixels(5010, this) + menuBar()->sizeHint().height());
    // Small enough for a 640x480 screen with a title bar and a panel; the strip wraps to fit.
    setMinimumSize(twipsToPixels(6000, this), twipsToPixels(4500, this));
}

// Defined here, where SplashScreen is a complete type, which deleting the object held by splash_
// requires.
MainWindow::~MainWindow() = default;

// Sound > Listen: its command in the Sound menu and its button on the strip; it writes into the
// Morse pane of a new document, as File > Open Recording does.
void MainWindow::createListening() {
    listening_ = std::make_unique<ListeningCommand>(
        *this,
        ListeningDocument{[this] { return fileCommands_->askToSave(); },
                          [this] { return fileCommands_->startNewMorseDocument(); },
                          [this] { return panes_->textPane(); }, [this] { return announceAction_->isChecked(); },
                          [this](ui::TextPane* pane) { panes_->makeActive(pane); }},
        audioInputs_);
    const Playback::Controls& sound = playback_->controls();
    sound.menu->insertActions(sound.options, QList<QAction*>{listening_->action()} + listening_->allSignalsActions() +
                                                 listening_->decoderActions());
    listening_->spotList(this);
    sound.menu->insertSeparator(sound.options);
    listening_->button(lowerHalf_);
    listening_->applyPicture(palette(), twipsToPixels(240, this));
    recordingReader_->takeLocksFrom([this] { return listening_->locks(); });
    // The signal in view while listening, as while a recording is read; a tone clicked locks the pitch.
    connect(listening_.get(), &ListeningCommand::started, this, [this](double sampleRate) {
        recordingReader_->forgetShownRecording();
        signalStrip_->start(sampleRate);
    });
    connect(listening_.get(), &ListeningCommand::heard, signalStrip_,
            [this](std::span<const float> samples, const recording::RecordingDecoder& decoder) {
                signalStrip_->feed(samples);
                signalStrip_->showReading({decoder.toneHz(), decoder.speedWpm(), decoder.squelchOpen(),
                                           recording::RecordingDecoder::squelchDecibels()});
            });
    connect(listening_.get(), &ListeningCommand::heardAllSignals, signalStrip_,
            [this](std::span<const float> samples, const std::vector<listen::LineReading>& lines) {
                signalStrip_->feed(samples);
                std::vector<passband::SignalStrip::Reading> shown;
                for (const listen::LineReading& line : lines) {
                    // The pitch as the line's label gives it.
                    shown.push_back({double(listen::shownPitch(line.hz)), line.wpm, line.squelchOpen,
                                     recording::RecordingDecoder::squelchDecibels()});
                }
                signalStrip_->showSignals(shown);
            });
    connect(signalStrip_, &passband::SignalStrip::toneLocked, listening_.get(), [this] {
        if (listening_->listening()) listening_->lockPitch(signalStrip_->lockedTone());
    });
    connect(signalStrip_, &passband::SignalStrip::followingChanged, listening_.get(), [this](bool following) {
        if (following && listening_->listening()) listening_->lockPitch(std::nullopt);
    });
    layOutStrip();
}

void MainWindow::createPanes() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("inner"));
    setCentralWidget(central);
    lowerHalf_ = new QFrame(central);
    lowerHalf_->setObjectName(QStringLiteral("fraMorz"));
    lowerHalf_->setFrameShape(QFrame::NoFrame);
    panes_ = std::make_unique<PanePair>(static_cast<PanePair::Host&>(*this), *this, central, lowerHalf_);
    fileCommands_ = std::make_unique<FileCommands>(*this, static_cast<FileCommands::Window&>(*this),
                                                   static_cast<DocumentPanes&>(*panes_), document_);
    central->installEventFilter(this);
}

void MainWindow::createStrip() {
    dictionaryLabel_ = new QLabel(QStringLiteral("Dictionary:"), lowerHalf_);
    dictionaryLabel_->setObjectName(QStringLiteral("lblDic"));

    dictionarySelector_ = new DictionarySelector(lowerHalf_);
    dictionarySelector_->setObjectName(QStringLiteral("cmbDic"));
    dictionaryLabel_->setBuddy(dictionarySelector_);  // a screen reader names the selector by the label
    dictionarySelector_->setEditable(false);
    dictionaryChoice_ = std::make_unique<DictionaryChoice>(*this, *dictionarySelector_);
    connect(dictionarySelector_, &QComboBox::activated, this, [this](int) {
        keyPanel_->forgetShownProblem();
        dictionaryChoice_->keepChoice();
        panes_->convertPanes();
    });

    reverseButton_ = makePictureButton(lowerHalf_, "chkRevert", true);
    connect(reverseButton_, &QToolButton::clicked, this, [this] {
        panes_->updateRoles();
        layOutPanes();
        panes_->convertPanes();
    });

    dictionariesButton_ = makePictureButton(lowerHalf_, "cmdDic", false);
    dictionariesButton_->setToolTip(QStringLiteral("Edit or manage dictionaries"));

    prosignButton_ = makePictureButton(lowerHalf_, "chkPros", true);
    prosignButton_->setChecked(true);
    connect(prosignButton_, &QToolButton::toggled, this, &MainWindow::prosignsChosen);

    compactButton_ = new QToolButton(lowerHalf_);
    compactButton_->setObjectName(QStringLiteral("chkCompact"));
    compactButton_->setCheckable(true);
    compactButton_->setText(QStringLiteral(".-/"));
    connect(compactButton_, &QToolButton::clicked, this, &MainWindow::morseLayoutChosen);

    stripSeparator_ = new QFrame(lowerHalf_);
    stripSeparator_->setObjectName(QStringLiteral("Line1"));
    stripSeparator_->setFrameShape(QFrame::VLine);
    stripSeparator_->setFrameShadow(QFrame::Sunken);

    keyPanel_ = std::make_unique<KeyPanel>(*this, lowerHalf_, keyClock_, static_cast<PaneDoor&>(*panes_),
                                           [this] { return announceAction_ && announceAction_->isChecked(); });

    bottomActiveMark_ = makePictureButton(lowerHalf_, "optA", true);
    topActiveMark_ = makePictureButton(lowerHalf_, "optB", true);
    for (QToolButton* indicator : {bottomActiveMark_, topActiveMark_}) {
        indicator->setEnabled(false);
        indicator->resize(twipsToPixels(375, this), twipsToPixels(375, this));
    }
    bottomActiveMark_->setChecked(true);
    topActiveMark_->setChecked(true);

    layOutStrip();
}

// The controls of the strip in their order, at their design places (in twips) where their
// texts fit, else moved right and widened as far as the texts of the language and the fonts
// of the system need: no caption is cut off. The selector is widened only so far, its long
// names cut short. Where the window is too narrow for one row, the strip wraps by groups of
// controls (the dictionary, its buttons, the key and speed, the sound) to further rows.
void MainWindow::layOutStrip() {
    const KeyPanel::Controls key = keyPanel_ ? keyPanel_->controls() : KeyPanel::Controls{};
    const Playback::Controls sound = playback_ ? playback_->controls() : Playback::Controls{};
    struct Place {
        QWidget* control;
        double left, width, height;
        bool startsGroup;
    };
    const Place places[] = {
        {dictionaryLabel_, 0, 975, 255, true},         {dictionarySelector_, 960, 2175, 360, false},
        {reverseButton_, 3120, 375, 375, true},        {dictionariesButton_, 3480, 375, 375, false},
        {prosignButton_, 3840, 375, 375, false},       {compactButton_, 4200, 375, 375, false},
        {stripSeparator_, 4680, 0, 360, true},         {key.enable, 4920, 255, 375, false},
        {key.key, 5280, 735, 375, false},              {key.speed, 6000, 375, 360, false},
        {key.speedScrollBar, 6360, 255, 375, false},   {key.speedLabel, 6720, 0, 375, false},
        {sound.playButton, 7200, 375, 375, true},      {sound.pauseButton, 7605, 375, 375, false},
        {sound.stopButton, 8010, 375, 375, false},
        {listening_ ? listening_->button(lowerHalf_) : nullptr, 8490, 375, 375, true},
    };
    const int indicatorWidth = bottomActiveMark_ ? bottomActiveMark_->width() : 0;
    const int room = std::max(1, lowerHalf_->width() - indicatorWidth - 2);
    const int rowHeight = twipsToPixels(375, this);

    // One row first, as by design.
    struct Placed {
        QWidget* control;
        QRect at;
        bool startsGroup;
    };
    std::vector<Placed> row;
    int end = 0;            // where the control before ends, in pixels
    int designEnd = 0;      // where it ends by design
    for (const Place& place : places) {
        if (!place.control) continue;  // not made yet
        const int designLeft = twipsToPixels(place.left, this);
        const int left = std::max({designLeft, end + (designLeft - designEnd), end});
        int width = twipsToPixels(place.width, this);
        if (showsText(place.control)) width = std::max(width, place.control->sizeHint().width());
        if (place.control == dictionarySelector_) {
            const int widest = std::max(twipsToPixels(place.width * 1.5, this), room - left);
            width = std::max(twipsToPixels(place.width / 2, this), std::min(width, widest));
        }
        if (place.control == stripSeparator_) width = 3;
        const int height = place.control == key.speedLabel ? place.control->sizeHint().height()
                                                       : twipsToPixels(place.height, this);
        row.push_back({place.control, QRect(place.control == stripSeparator_ ? left - 1 : left, 0, width, height),
                       place.startsGroup});
        end = left + width;
        designEnd = designLeft + twipsToPixels(place.width, this);
    }

    // Then each group that would pass the window's edge to the start of the next row.
    int shift = 0, top = 0, rowEnd = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i].startsGroup && rowEnd > 0) {
            std::size_t last = i;
            while (last + 1 < row.size() && !row[last + 1].startsGroup) ++last;
            const int groupStart = row[i].at.left();
            if (row[last].at.right() + 1 + shift > room) {
                shift = -groupStart;
                top += rowHeight + 2;
            }
        }
        QRect at = row[i].at.translated(shift, top);
        if (row[i].control == dictionarySelector_) at.setRight(std::min(at.right(), room - 1));
        row[i].control->setGeometry(at);
        rowEnd = at.right() + 1;
    }
    stripHeight_ = std::max(twipsToPixels(360, this), top + rowHeight);
}

void MainWindow::createActions() {
    auto make = [this](QAction*& action, const char* name, const QString& caption,
                       const QKeySequence& shortcut = {}) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        // Shortcuts work wherever the focus is in the window, so a command reaches the pane
        // that last had the focus even from the selector or the keyer.
        action->setShortcutContext(Qt::WindowShortcut);
    };
    make(newAction_, "mnuFileNew", QStringLiteral("&Создать"), QKeySequence(Qt::CTRL | Qt::Key_N));
    make(openAction_, "mnuFileOpen", QStringLiteral("&Открыть"), QKeySequence(Qt::CTRL | Qt::Key_O));
    make(saveAction_, "mnuFileSave", QStringLiteral("Со&хранить"), QKeySequence(Qt::CTRL | Qt::Key_S));
    make(saveAsAction_, "mnuFileSaveAs", QStringLiteral("Сохранить к&ак..."));
    make(printAction_, "mnuFilePrint", QStringLiteral("&Печать..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    make(exitAction_, "mnuFileExit", QStringLiteral("&Выход"));
    make(undoAction_, "mnuEditUndo", QStringLiteral("&Отменить"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    make(cutAction_, "mnuCut", QStringLiteral("&Вырезать"), QKeySequence(Qt::CTRL | Qt::Key_X));
    make(copyAction_, "mnuCopy", QStringLiteral("&Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
    make(pasteAction_, "mnuPaste", QStringLiteral("В&ставить"), QKeySequence(Qt::CTRL | Qt::Key_V));
    make(insertDateTimeAction_, "mnuEditPasteDT", QStringLiteral("Вставить &дату и время"));
    make(findAction_, "mnuEditFind", QStringLiteral("&Поиск/замена текста..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    make(selectAllAction_, "mnuEditSelectall", QStringLiteral("В&ыделить весь текст"),
         QKeySequence(Qt::CTRL | Qt::Key_A));
    make(optionsAction_, "mnuViewOptions", QStringLiteral("&Настройки..."));
    make(prosignAction_, "mnuProsigns", QStringLiteral("&Специальные коды (prosigns)"), QKeySequence(Qt::CTRL | Qt::Key_U));
    prosignAction_->setCheckable(true);
    prosignAction_->setChecked(true);
    make(compactAction_, "mnuCompactMorse", QStringLiteral("С&жатая запись Морзе"));
    compactAction_->setCheckable(true);
    make(announceAction_, "mnuAnnounce", QStringLiteral("&Объявлять новый текст"));
    announceAction_->setCheckable(true);
    announceAction_->setChecked(true);
    make(dictionaryManagerAction_, "mnuDicMan", QStringLiteral("Dicman"));
    make(fontAction_, "mnuViewSetFont", QStringLiteral("Выбор &шрифта..."));
    make(helpAction_, "mnuHelpHelp", QStringLiteral("&Справка"), QKeySequence(Qt::Key_F1));
    make(forumAction_, "mnuPhpBB", QStringLiteral("&Форум технической поддержки"));
    make(bugReportAction_, "mnuBug", QStringLiteral("Сообщить об о&шибке автору..."));
    make(aboutAction_, "mnuHelpAbout", QStringLiteral("&О программе"));
    make(otherPaneAction_, "mnuViewOtherPane", QStringLiteral("&Other Pane"), QKeySequence(Qt::CTRL | Qt::Key_Tab));

    connect(newAction_, &QAction::triggered, fileCommands_.get(), &FileCommands::newDocument);
    connect(openAction_, &QAction::triggered, fileCommands_.get(), &FileCommands::openWithDialog);
    connect(saveAction_, &QAction::triggered, fileCommands_.get(), [this] { fileCommands_->save(false); });
    connect(saveAsAction_, &QAction::triggered, fileCommands_.get(), [this] { fileCommands_->save(true); });
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);
    connect(undoAction_, &QAction::triggered, panes_.get(), &PanePair::undo);
    connect(cutAction_, &QAction::triggered, panes_.get(), &PanePair::cut);
    connect(copyAction_, &QAction::triggered, panes_.get(), &PanePair::copy);
    connect(pasteAction_, &QAction::triggered, panes_.get(), &PanePair::paste);
    connect(selectAllAction_, &QAction::triggered, panes_.get(), &PanePair::selectAll);
    connect(insertDateTimeAction_, &QAction::triggered, panes_.get(), &PanePair::insertDateTime);
    connect(prosignAction_, &QAction::triggered, this, &MainWindow::prosignsChosen);
    connect(compactAction_, &QAction::triggered, this, &MainWindow::morseLayoutChosen);
    connect(announceAction_, &QAction::triggered, this, &MainWindow::announceChosen);
    connect(dictionariesButton_, &QToolButton::clicked, this, [this] { DictionaryManager(*this).exec(); });
    connect(dictionaryManagerAction_, &QAction::triggered, this, [this] { DictionaryManager(*this).exec(); });
    connect(optionsAction_, &QAction::triggered, this, [this] { LanguageDialog(*this).exec(); });
    connect(otherPaneAction_, &QAction::triggered, this, [this] { panes_->passive()->setFocus(Qt::ShortcutFocusReason); });
}

void MainWindow::createMenus() {
    auto menu = [this](QMenu*& target, const char* name, const QString& caption) {
        target = menuBar()->addMenu(caption);
        target->setObjectName(QString::fromLatin1(name));
    };
    menu(fileMenu_, "mnuFile", QStringLiteral("&Файл"));
    fileMenu_->addActions({newAction_, openAction_, saveAction_, saveAsAction_, printAction_});
    fileMenu_->addSeparator();
    fileMenu_->addAction(exitAction_);

    menu(editMenu_, "mnuEdit", QStringLiteral("&Правка"));
    editMenu_->addActions({undoAction_, cutAction_, copyAction_, pasteAction_});
    editMenu_->addSeparator();
    editMenu_->addActions({insertDateTimeAction_, findAction_, selectAllAction_});
    editMenu_->addSeparator();
    editMenu_->addAction(optionsAction_);

    menu(viewMenu_, "mnuView", QStringLiteral("&Вид"));
    viewMenu_->addActions({prosignAction_, compactAction_, announceAction_, dictionaryManagerAction_, fontAction_});
    // View > Practice: the practice window, made once and brought to the front.
    QAction* practiceAction = viewMenu_->addAction(QStringLiteral("&Тренировка..."));
    practiceAction->setObjectName(QStringLiteral("mnuViewPractice"));
    connect(practiceAction, &QAction::triggered, this, [this] { PracticeWindow::showFor(*this, audioOutputs_); });
    viewMenu_->addSeparator();
    viewMenu_->addAction(otherPaneAction_);

    menu(helpMenu_, "mnuHelp", QStringLiteral("&Справка"));
    helpMenu_->addActions({helpAction_, forumAction_, bugReportAction_, aboutAction_});
}

// Tab goes as the window shows its controls: the upper pane, the strip from left to right, the
// lower pane.
void MainWindow::orderTabAsShown() {
    const KeyPanel::Controls& key = keyPanel_->controls();
    const Playback::Controls& sound = playback_->controls();
    const QWidget* order[] = {panes_->top(),        dictionarySelector_, reverseButton_, dictionariesButton_, prosignButton_,
                              compactButton_,  key.enable,          key.key,        key.speed,           key.speedScrollBar,
                              sound.playButton, sound.pauseButton,  sound.stopButton, panes_->bottom()};
    const QWidget* before = nullptr;
    for (const QWidget* control : order) {
        if (!(control->focusPolicy() & Qt::TabFocus)) continue;  // Tab passes it by
        if (before) setTabOrder(const_cast<QWidget*>(before), const_cast<QWidget*>(control));
        before = control;
    }
}

// Sound: its commands in the File and Sound menus and its buttons at the end of the strip; the
// sidetone follows the manual key.
void MainWindow::createSound() {
    playback_ = std::make_unique<Playback>(*this, static_cast<PlayedPanes&>(*panes_), lowerHalf_, statusBar(), audioOutputs_);
    const Playback::Controls& sound = playback_->controls();
    fileMenu_->insertAction(printAction_, sound.exportSound);
    menuBar()->insertMenu(helpMenu_->menuAction(), sound.menu);
    connect(keyPanel_->controls().enable, &QCheckBox::toggled, playback_.get(), &Playback::keySwitched);
    connect(keyPanel_.get(), &KeyPanel::keyToneChanged, playback_.get(), &Playback::keyTone);
    // What the key keys and what plays may key a transmitter too, told in the menu bar's corner
    // while it does.
    keyer::KeyInputMenu* keyingOut = keyPanel_->inputs();
    menuBar()->setCornerWidget(keyingOut->keyingOutIndicator(), Qt::TopRightCorner);
    connect(keyPanel_.get(), &KeyPanel::keyToneChanged, keyingOut, &keyer::KeyInputMenu::keyTransmitter);
    connect(playback_.get(), &Playback::playingStateChanged, keyingOut, [this, keyingOut](sound::MorsePlayer::State state) {
        using State = sound::MorsePlayer::State;
        if (state == State::Stopped) keyingOut->keyOutStopped();
        else if (state == State::Paused || keyingOut->keyingOutPlaying()) keyingOut->keyOutPaused(state == State::Paused);
        else keyingOut->keyOutPlaying(playback_->playedMarks());
    });
    layOutStrip();
}

void MainWindow::createTimers() {
    cacheCleanTimer_ = new QTimer(this);
    cacheCleanTimer_->setObjectName(QStringLiteral("tmrMClean"));
    cacheCleanTimer_->setInterval(30000);
    connect(cacheCleanTimer_, &QTimer::timeout, this, [this] {
        passMaker_.clear();
    });
    cacheCleanTimer_->start();
}

// The pictures, the strip's style and the panes' captions in the colours of the palette, so
// that they read in a light theme and a dark one alike; again whenever the palette changes.
void MainWindow::applyPictures() {
    const QPalette colours = palette();
    const QDir pictures(QDir(programFolder_).filePath(QStringLiteral("pictures")));
    for (QToolButton* button : {reverseButton_, dictionariesButton_, prosignButton_, bottomActiveMark_, topActiveMark_}) {
        // name.png, and name@2x.png for screens with twice the pixels.
        const QString file = pictures.filePath(button->objectName() + QStringLiteral(".png"));
        if (!QFileInfo::exists(file)) {
            button->setText(button->objectName().mid(3, 1));
            continue;
        }
        const QString twice = pictures.filePath(button->objectName() + QStringLiteral("@2x.png"));
        // The indicators are disabled buttons: their picture is shown as drawn, not greyed.
        const bool indicator = button == bottomActiveMark_ || button == topActiveMark_;
        button->setIcon(ui::inkedIcon({QImage(file), QImage(twice)}, colours, !indicator));
        button->setIconSize(QSize(twipsToPixels(300, this), twipsToPixels(300, this)));
    }

    // The sound's commands: the theme's pictures where it has them, else the style's, inked.
    struct SoundPicture {
        QAction* action;
        QToolButton* button;
        const char* themeName;
        QStyle::StandardPixmap standard;
    };
    const QSize soundSize(twipsToPixels(240, this), twipsToPixels(240, this));
    const Playback::Controls sound = playback_ ? playback_->controls() : Playback::Controls{};
    for (const SoundPicture& picture : {SoundPicture{sound.play, sound.playButton, "media-playback-start", QStyle::SP_MediaPlay},
                                        SoundPicture{sound.pause, sound.pauseButton, "media-playback-pause", QStyle::SP_MediaPause},
                                        SoundPicture{sound.stop, sound.stopButton, "media-playback-stop", QStyle::SP_MediaStop}}) {
        if (!picture.action || !picture.button) continue;
        const QString themeName = QString::fromLatin1(picture.themeName);
        QIcon icon;
        if (QIcon::hasThemeIcon(themeName)) {
            icon = QIcon::fromTheme(themeName);
        } else {
            const QIcon standard = style()->standardIcon(picture.standard);
            icon = ui::inkedIcon({standard.pixmap(soundSize).toImage(), standard.pixmap(soundSize * 2).toImage()}, colours);
        }
        picture.action->setIcon(icon);
        picture.button->setIcon(icon);
    }
    if (listening_) listening_->applyPicture(colours, twipsToPixels(240, this));

    // A checked picture button shows it plainly: sunken, framed in the selection colour, on the
    // background of text, where its picture (in the text colour) stands out as unchecked. The
    // indicators, disabled buttons, keep the style's look.
    lowerHalf_->setStyleSheet(QStringLiteral(
        "QToolButton:checked:enabled { background-color: palette(base); color: palette(text);"
        " border: 2px solid palette(highlight); border-radius: 2px; }"));

    panes_->colourCaptions(colours);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !applyingPictures_) {
        applyingPictures_ = true;
        applyPictures();
        applyingPictures_ = false;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == centralWidget()) {
        layOutPanes();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layOutPanes();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Repeating the layout does no harm, as it is worked out from the current sizes each time.
    layOutPanes();
}

// Upper half: panes_->top(). Lower half: lowerHalf_ with the strip on top and panes_->bottom() below it.
void MainWindow::layOutPanes() {
    const QWidget* inner = centralWidget();
    if (!inner) return;
    const int W = inner->width();
    const int H = inner->height();
    if (W < 0 || H < 0) return;
    const int topHeight = H / 2;
    panes_->top()->setGeometry(0, 0, W, topHeight);
    lowerHalf_->setGeometry(0, topHeight, W, H - topHeight);
    layOutStrip();
    bottomActiveMark_->move(W - bottomActiveMark_->width(), 0);
    topActiveMark_->move(W - bottomActiveMark_->width(), 0);
    const int stripHeight = stripHeight_;
    panes_->bottom()->setGeometry(0, stripHeight, lowerHalf_->width(), std::max(0, lowerHalf_->height() - stripHeight));
    if (signalStrip_) signalStrip_->placeAbove(panes_->morsePane());
    panes_->placeCaptions();
}

SplashScreen* MainWindow::splashScreen() const { return startUp_->loadedSplash(); }

// A lookup that raises RaisedError gives an empty optional, so a caller can tell a failed lookup
// from a text that is empty. Other exceptions pass through.
std::optional<QString> MainWindow::uiText(const QString& key, const QString& section) {
    try {
        return uiStrings_.text(key, section);
    } catch (const RaisedError&) {
        return std::nullopt;
    }
}

// For callers that can live with an empty string: here a failed lookup and an empty text look the
// same.
QString MainWindow::textOf(const char* key, const char* section) {
    return uiText(QString::fromLatin1(key), QString::fromLatin1(section)).value_or(QString());
}

QFont MainWindow::paneFont() const { return panes_->font(); }

void MainWindow::setPaneFont(const QFont& font) { panes_->setFont(font); }

void MainWindow::languageChanged() {
    applyLanguage();
    // The title has to be set again because the word for an untitled document depends on the
    // language; a path stays as it is.
    setCaption(document_.isUntitled() ? textOf("UntitledFile") : document_.path());
}

// The connection ends when context is destroyed, so an action that uses the context is not run
// after its end. Until then it runs each time closed is sent.
void MainWindow::whenClosed(QObject* context, std::function<void()> action) {
    connect(this, &MainWindow::closed, context, std::move(action));
}

void MainWindow::announceLines(ui::TextPane* pane) {
    if (!announceAction_->isChecked()) return;
    for (const QString& line : ui::spokenLines(pane::plainText(pane))) ui::announce(pane, 0, line);
}

void MainWindow::announceChosen(bool on) {
    if (!settings_.write(keys::section::Options, keys::AnnounceText, on ? QStringLiteral("1") : QStringLiteral("0"))) {
        services_.messages->inform(this, ui::settingsProblemText(*this, settings_.problem()), ui::MsgIcon::Critical);
    }
}
