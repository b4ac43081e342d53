#include "platform/ui/DialogLook.h"
#include "mainwin/MainWindow.h"

#include "dictionaries/DictionaryManager.h"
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
#include "platform/ui/WrappedLines.h"
#include "mainwin/SplashScreen.h"
#include "mainwin/WindowPlace.h"
#include "practice/PracticeWindow.h"
#include "sound/MorsePlayer.h"
#include "sound/Sidetone.h"
#include "sound/spectrum/view/SignalStrip.h"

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
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <vector>

namespace {

QFont paneDesignFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(11.25);
    return ui::paneFont(font);
}

// A pane whose copies to the clipboard and drags carry plain spaces: the Morse pane keeps its
// lines from breaking inside a word with no-break spaces, which are the program's own.
class Pane : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override {
        auto* mime = new QMimeData;
        mime->setText(engine::morse::plainSpaces(textCursor().selection().toPlainText()));
        return mime;
    }
};

QPlainTextEdit* makePane(QWidget* parent, const char* name, ui::WrapPlaces wrapPlaces) {
    auto* pane = new Pane(parent);
    pane->setObjectName(QString::fromLatin1(name));
    // Wrapped lines start at the gaps of the Morse, not wherever the Unicode rules would break.
    auto* document = new QTextDocument(pane);
    document->setDocumentLayout(new ui::PlacedWrapLayout(document, std::move(wrapPlaces)));
    pane->setDocument(document);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setFont(paneDesignFont());
    // A tab is no Morse: Tab and Shift+Tab move the focus on and back, as in a form.
    pane->setTabChangesFocus(true);
    // The selection stays visible when the pane loses the focus.
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    pane->setPalette(palette);
    return pane;
}

// Labels, the selector and captioned buttons grow with their texts; the other controls keep
// their design widths.
bool showsText(const QWidget* control) {
    if (qobject_cast<const QLabel*>(control) || qobject_cast<const QComboBox*>(control)) return true;
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    return button && !button->text().isEmpty() && button->icon().isNull();
}

QToolButton* makePictureButton(QWidget* parent, const char* name, bool checkable) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(checkable);
    button->setAutoRaise(false);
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
    createSoundControls();
    createTimers();
    applyPictures();
    connectKeyer();
    createRecordingCommand();
    // Sound > Listen: its command in the Sound menu and its button on the strip; it writes into
    // the Morse pane of a new document, as File > Open Recording does.
    listening_ = std::make_unique<ListeningCommand>(
        *this,
        ListeningDocument{[this] { return askToSave(); },
                          [this] {
                              emptyPanes();
                              document_ = documents::Document();
                              QPlainTextEdit* pane = morsePane();
                              pane->setFocus();
                              paneFocused(pane);
                              setCaption(textOf("UntitledFile"));
                              return pane;
                          },
                          [this] { return textPane(); }, [this] { return announceAction_->isChecked(); }},
        audioInputs_);
    soundMenu_->insertActions(soundOptionsAction_, QList<QAction*>{listening_->action()} + listening_->decoderActions());
    soundMenu_->insertSeparator(soundOptionsAction_);
    listening_->button(lowerHalf_);
    listening_->applyPicture(palette(), twipsToPixels(240, this));
    layOutStrip();
    connectDialogCommands();
    connectSound();
    setUpRecovery();
    orderTabAsShown();
    ui::openContextMenusWithShiftF10(*QCoreApplication::instance());
    ui::matchMnemonicsInEitherLayout(*QCoreApplication::instance());

    engine_.setBusyHook(ui::busyCursorHook());
    prosignEngine_.setBusyHook(ui::busyCursorHook());
    resize(twipsToPixels(10770, this), twipsToPixels(5010, this) + menuBar()->sizeHint().height());
    // Small enough for a 640x480 screen with a title bar and a panel; the strip wraps to fit.
    setMinimumSize(twipsToPixels(6000, this), twipsToPixels(4500, this));
}

// The place the user left the window in, kept inside the screen's free area; on a first start
// (or when the stored place cannot be read) two thirds of the screen, in its middle.
void MainWindow::placeWindow() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    const QByteArray stored =
        QByteArray::fromBase64(settings_.read(keys::section::Options, keys::WindowPlace, QString()).toLatin1());
    if (!stored.isEmpty() && restoreGeometry(stored)) {
        if (!isMaximized() && !isFullScreen()) {
            setGeometry(windowplace::keptWithin(geometry(), available, minimumSize()));
        }
        return;
    }
    const QSize design(twipsToPixels(10770, this), twipsToPixels(5010, this) + menuBar()->sizeHint().height());
    setGeometry(windowplace::firstPlace(available, design, minimumSize()));
}

void MainWindow::keepWindowPlace() {
    settings_.write(keys::section::Options, keys::WindowPlace, QString::fromLatin1(saveGeometry().toBase64()));
}

// A clock shared with others must not wake a window that is gone, and the panes, deleted after
// the window's own members, must not ask it for their wrap places.
MainWindow::~MainWindow() {
    keyClock_->cancelWake();
    keyClock_->onWake({});
    for (QPlainTextEdit* pane : {topPane_, bottomPane_}) {
        if (auto* layout = qobject_cast<ui::PlacedWrapLayout*>(pane->document()->documentLayout())) {
            layout->forgetPlaces();
        }
    }
}

void MainWindow::createPanes() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("inner"));
    setCentralWidget(central);

    const ui::WrapPlaces wrapPlaces = [this](QStringView line) {
        std::vector<ui::WrapPlace> places;
        for (const engine::morse::LineStart& start : engine::morse::lineStarts(line, morseLayout_)) {
            places.push_back({start.position, start.wordGap});
        }
        return places;
    };
    topPane_ = makePane(central, "txtTop", wrapPlaces);
    lowerHalf_ = new QFrame(central);
    lowerHalf_->setObjectName(QStringLiteral("fraMorz"));
    lowerHalf_->setFrameShape(QFrame::NoFrame);
    bottomPane_ = makePane(lowerHalf_, "txtBottom", wrapPlaces);

    for (QPlainTextEdit* pane : {topPane_, bottomPane_}) {
        pane->installEventFilter(this);
        connect(pane->document(), &QTextDocument::contentsChange, this,
                [this, pane, document = pane->document()](int position, int removed, int added) {
                    // A document the pane no longer shows is none of the window's business.
                    if (document == pane->document()) paneContentsChange(pane, position, removed, added);
                });
        connect(pane, &QPlainTextEdit::textChanged, this, &MainWindow::paneChanged);
        connect(pane, &QPlainTextEdit::cursorPositionChanged, this, [this, pane] {
            if (pane == activePane_) showCaretInPassivePane();
        });
        connect(pane, &QPlainTextEdit::selectionChanged, this, [this, pane] {
            if (pane == activePane_) showSelectionInPassivePane();
        });
    }
    // Small captions in the panes' upper right corners: which one is the text, which the Morse.
    auto caption = [](QPlainTextEdit* pane, const char* name) {
        auto* label = new QLabel(pane);
        label->setObjectName(QString::fromLatin1(name));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = ui::dialogFont(7.5);
        font.setItalic(true);
        label->setFont(font);
        return label;
    };
    topCaption_ = caption(topPane_, "lblTopPane");
    bottomCaption_ = caption(bottomPane_, "lblBottomPane");
    activePane_ = topPane_;
    passivePane_ = bottomPane_;
    // Set before the bars pass their focus on: a focus policy set later goes to the pane too.
    for (QPlainTextEdit* pane : {topPane_, bottomPane_}) {
        pane->verticalScrollBar()->setFocusPolicy(Qt::ClickFocus);
        pane->horizontalScrollBar()->setFocusPolicy(Qt::ClickFocus);
    }
    passScrollBarFocusToActivePane();
    central->installEventFilter(this);
}

void MainWindow::createStrip() {
    dictionaryLabel_ = new QLabel(QStringLiteral("Dictionary:"), lowerHalf_);
    dictionaryLabel_->setObjectName(QStringLiteral("lblDic"));

    dictionarySelector_ = new DictionarySelector(lowerHalf_);
    dictionarySelector_->setObjectName(QStringLiteral("cmbDic"));
    dictionaryLabel_->setBuddy(dictionarySelector_);  // a screen reader names the selector by the label
    dictionarySelector_->setEditable(false);
    connect(dictionarySelector_, &QComboBox::activated, this, [this](int) {
        reportedWhileKeying_.clear();
        dictionaryChosen();
        convertPanes();
    });

    reverseButton_ = makePictureButton(lowerHalf_, "chkRevert", true);
    connect(reverseButton_, &QToolButton::clicked, this, [this] {
        updatePaneRoles();
        convertPanes();
    });

    dictionariesButton_ = makePictureButton(lowerHalf_, "cmdDic", false);
    dictionariesButton_->setToolTip(QStringLiteral("Edit or manage dictionaries"));

    prosignButton_ = makePictureButton(lowerHalf_, "chkPros", true);
    prosignButton_->setChecked(true);
    connect(prosignButton_, &QToolButton::toggled, this, &MainWindow::prosignCheckClicked);

    compactButton_ = new QToolButton(lowerHalf_);
    compactButton_->setObjectName(QStringLiteral("chkCompact"));
    compactButton_->setCheckable(true);
    compactButton_->setText(QStringLiteral(".-/"));
    connect(compactButton_, &QToolButton::clicked, this, &MainWindow::morseLayoutChosen);

    stripSeparator_ = new QFrame(lowerHalf_);
    stripSeparator_->setObjectName(QStringLiteral("Line1"));
    stripSeparator_->setFrameShape(QFrame::VLine);
    stripSeparator_->setFrameShadow(QFrame::Sunken);

    keyEnabledBox_ = new QCheckBox(lowerHalf_);
    keyEnabledBox_->setObjectName(QStringLiteral("chkEnableKey"));
    keyEnabledBox_->setLayoutDirection(Qt::RightToLeft);  // the box on the right

    keyButton_ = new QToolButton(lowerHalf_);
    keyButton_->setObjectName(QStringLiteral("Key"));
    keyButton_->setText(QStringLiteral(".-"));
    keyButton_->setCheckable(true);
    keyButton_->setEnabled(false);

    speedBox_ = new QLineEdit(QStringLiteral("5"), lowerHalf_);
    speedBox_->setObjectName(QStringLiteral("txtWPM"));

    speedScrollBar_ = new QScrollBar(Qt::Vertical, lowerHalf_);
    ui::readReversed(speedScrollBar_, 301);  // read as the speed it sets, as scrollSpeed() gives it
    speedScrollBar_->setObjectName(QStringLiteral("sbWPM"));
    speedScrollBar_->setRange(1, 300);
    setScrollSpeed(5);

    speedLabel_ = new QLabel(QStringLiteral("слов/мин"), lowerHalf_);
    speedLabel_->setObjectName(QStringLiteral("lblWPM"));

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
    struct Place {
        QWidget* control;
        double left, width, height;
        bool startsGroup;
    };
    const Place places[] = {
        {dictionaryLabel_, 0, 975, 255, true},         {dictionarySelector_, 960, 2175, 360, false},
        {reverseButton_, 3120, 375, 375, true},        {dictionariesButton_, 3480, 375, 375, false},
        {prosignButton_, 3840, 375, 375, false},       {compactButton_, 4200, 375, 375, false},
        {stripSeparator_, 4680, 0, 360, true},         {keyEnabledBox_, 4920, 255, 375, false},
        {keyButton_, 5280, 735, 375, false},           {speedBox_, 6000, 375, 360, false},
        {speedScrollBar_, 6360, 255, 375, false},      {speedLabel_, 6720, 0, 375, false},
        {playButton_, 7200, 375, 375, true},           {pauseButton_, 7605, 375, 375, false},
        {stopButton_, 8010, 375, 375, false},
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
        const int height = place.control == speedLabel_ ? place.control->sizeHint().height()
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

    connect(newAction_, &QAction::triggered, this, &MainWindow::newDocument);
    connect(openAction_, &QAction::triggered, this, &MainWindow::openDocumentWithDialog);
    connect(saveAction_, &QAction::triggered, this, [this] { saveDocument(false); });
    connect(saveAsAction_, &QAction::triggered, this, [this] { saveDocument(true); });
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);
    connect(undoAction_, &QAction::triggered, this, &MainWindow::undo);
    connect(cutAction_, &QAction::triggered, this, &MainWindow::cut);
    connect(copyAction_, &QAction::triggered, this, &MainWindow::copy);
    connect(pasteAction_, &QAction::triggered, this, &MainWindow::paste);
    connect(selectAllAction_, &QAction::triggered, this, &MainWindow::selectAll);
    connect(insertDateTimeAction_, &QAction::triggered, this, &MainWindow::insertDateTime);
    connect(prosignAction_, &QAction::triggered, this, &MainWindow::prosignMenuTriggered);
    connect(compactAction_, &QAction::triggered, this, &MainWindow::morseLayoutChosen);
    connect(announceAction_, &QAction::triggered, this, &MainWindow::announceChosen);
    connect(dictionariesButton_, &QToolButton::clicked, this, [this] { DictionaryManager(*this).exec(); });
    connect(dictionaryManagerAction_, &QAction::triggered, this, [this] { DictionaryManager(*this).exec(); });
    connect(optionsAction_, &QAction::triggered, this, [this] { LanguageDialog(*this).exec(); });
    connect(otherPaneAction_, &QAction::triggered, this, [this] { passivePane_->setFocus(Qt::ShortcutFocusReason); });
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
    const QWidget* order[] = {topPane_,        dictionarySelector_, reverseButton_, dictionariesButton_, prosignButton_,
                              compactButton_,  keyEnabledBox_,      keyButton_,     speedBox_,           speedScrollBar_,
                              playButton_,     pauseButton_,        stopButton_,    bottomPane_};
    const QWidget* before = nullptr;
    for (const QWidget* control : order) {
        if (!(control->focusPolicy() & Qt::TabFocus)) continue;  // Tab passes it by
        if (before) setTabOrder(const_cast<QWidget*>(before), const_cast<QWidget*>(control));
        before = control;
    }
}

void MainWindow::createTimers() {
    cacheCleanTimer_ = new QTimer(this);
    cacheCleanTimer_->setObjectName(QStringLiteral("tmrMClean"));
    cacheCleanTimer_->setInterval(30000);
    connect(cacheCleanTimer_, &QTimer::timeout, this, [this] {
        engine_.clear();
        prosignEngine_.clear();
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
    for (const SoundPicture& picture : {SoundPicture{playAction_, playButton_, "media-playback-start", QStyle::SP_MediaPlay},
                                        SoundPicture{pauseAction_, pauseButton_, "media-playback-pause", QStyle::SP_MediaPause},
                                        SoundPicture{stopAction_, stopButton_, "media-playback-stop", QStyle::SP_MediaStop}}) {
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

    // The panes' captions are small: a shade between the placeholder's and the text's.
    for (QLabel* caption : {topCaption_, bottomCaption_}) {
        QPalette captionColours = caption->palette();
        captionColours.setColor(QPalette::WindowText,
                                ui::readableOn(colours.color(QPalette::PlaceholderText), colours.color(QPalette::Base),
                                               colours.color(QPalette::Text)));
        caption->setPalette(captionColours);
    }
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
    if (watched == keyButton_ && keyEventForKey(event)) return true;
    if (event->type() == QEvent::KeyPress && (watched == topPane_ || watched == bottomPane_)) {
        // Typed letters go in upper-cased, so the pass has nothing to rewrite and the pane's
        // undo takes back typing as it would in any editor.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString upper = key->text().toUpper();
        if (upper != key->text()) {
            QKeyEvent upperKey(key->type(), key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                               ushort(key->count()));
            QCoreApplication::sendEvent(watched, &upperKey);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == topPane_) paneFocused(topPane_);
        else if (watched == bottomPane_) paneFocused(bottomPane_);
    } else if (event->type() == QEvent::Resize && watched == centralWidget()) {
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
    layOutPanes();
}

// Upper half: topPane_. Lower half: lowerHalf_ with the strip on top and bottomPane_ below it.
void MainWindow::layOutPanes() {
    const QWidget* inner = centralWidget();
    if (!inner) return;
    const int W = inner->width();
    const int H = inner->height();
    if (W < 0 || H < 0) return;
    const int topHeight = H / 2;
    topPane_->setGeometry(0, 0, W, topHeight);
    lowerHalf_->setGeometry(0, topHeight, W, H - topHeight);
    layOutStrip();
    bottomActiveMark_->move(W - bottomActiveMark_->width(), 0);
    topActiveMark_->move(W - bottomActiveMark_->width(), 0);
    const int stripHeight = stripHeight_;
    bottomPane_->setGeometry(0, stripHeight, lowerHalf_->width(), std::max(0, lowerHalf_->height() - stripHeight));
    if (signalStrip_) signalStrip_->placeAbove(morsePane());
    for (QLabel* caption : {topCaption_, bottomCaption_}) {
        auto* pane = static_cast<QPlainTextEdit*>(caption->parentWidget());
        caption->adjustSize();
        caption->move(pane->viewport()->geometry().right() - caption->width() - 4, pane->viewport()->y() + 1);
        caption->raise();
    }
}

SplashScreen* MainWindow::splash() {
    if (!splash_) splash_ = std::make_unique<SplashScreen>();
    return splash_.get();
}

void MainWindow::closeSplash() { splash_.reset(); }

std::optional<QString> MainWindow::uiText(const QString& key, const QString& section) {
    try {
        return uiStrings_.text(key, section);
    } catch (const RaisedError&) {
        return std::nullopt;
    }
}

QString MainWindow::textOf(const char* key, const char* section) {
    return uiText(QString::fromLatin1(key), QString::fromLatin1(section)).value_or(QString());
}

QFont MainWindow::paneFont() const { return topPane_->font(); }

void MainWindow::setPaneFont(const QFont& font) {
    const QFont shown = ui::paneFont(font);
    topPane_->setFont(shown);
    bottomPane_->setFont(shown);
}

void MainWindow::languageChanged() {
    applyLanguage();
    setCaption(document_.isUntitled() ? textOf("UntitledFile") : document_.path());
}

void MainWindow::whenClosed(QObject* context, std::function<void()> action) {
    connect(this, &MainWindow::closed, context, std::move(action));
}
