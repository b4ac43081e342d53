/*
 * Builds the main window's controls, actions, menus and timers and places the panes and the strip
 * by hand, without Qt layouts. The constructor runs the create steps in an order they depend on:
 * the strip needs the frame made with the panes, and the menus need the actions. After that,
 * events drive the window: the event filter upper-cases typing, notes which pane is active and
 * hands the key button its events, and size changes lead to a new layout. Edits, the dictionary
 * selector and the revert button all end in the conversion pass, which works on ActiveBox and
 * PassiveBox. Design measures are in twips and are turned into pixels for this window.
 */
#include "mainwin/frmMain.h"

#include "dictionaries/frmDicMan.h"
#include "localization/frmSetts.h"
#include "mainwin/SettingsKeys.h"
#include "mainwin/Twips.h"
#include "mainwin/frmSplash.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

// The style hint lets Qt choose another typewriter-like font where Courier New is not installed.
QFont paneDesignFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(11.25);
    return font;
}

// The parent owns the pane, so callers keep a plain pointer. Lines do not wrap and both scroll
// bars are always shown, so the visible area keeps its size while text grows.
QPlainTextEdit* makePane(QWidget* parent, const char* name) {
    auto* pane = new QPlainTextEdit(parent);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setFont(paneDesignFont());
    // The selection stays visible when the pane loses the focus.
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    // The text colour has to follow the background colour: with only one of them copied, selected
    // text could be hard to read in a pane without focus.
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    pane->setPalette(palette);
    return pane;
}

// Makes the button without a picture. applyPictures looks the picture up by object name later, so
// `name` must match the file name.
QToolButton* makePictureButton(QWidget* parent, const char* name, bool checkable) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(checkable);
    button->setAutoRaise(false);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

}  // namespace

// uiStrings_ is built from programFolder_ and settings_, which works because the class declares
// those two before it; members are constructed in declaration order, whatever the order written
// here. The parameters are moved from, so code in the body must use the members.
frmMain::frmMain(QString programFolder, ui::Services services, QWidget* parent)
    : QMainWindow(parent),
      programFolder_(std::move(programFolder)),
      services_(std::move(services)),
      settings_(keys::Application),
      uiStrings_(programFolder_, settings_) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tappograph - [Untitled]"));
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPointSizeF(9.75);
    setFont(windowFont);

    createPanes();
    createStrip();
    createActions();
    createMenus();
    createTimers();
    applyPictures();
    connectKeyer();
    connectDialogCommands();

    engine_.setBusyHook(busyHook());
    // The design size covers the area below the menu bar, so the bar's height is added, and its
    // hint is asked for once the menus are in it. At 96 pixels per inch, where 15 twips make a
    // pixel, the area is 718 by 334 pixels.
    resize(twipsToPixels(10770, this), twipsToPixels(5010, this) + menuBar()->sizeHint().height());
}

// Defined here because frmSplash is complete in this file. The header only forward-declares it,
// and unique_ptr needs the full type to delete the splash.
frmMain::~frmMain() = default;

// Qt keeps override cursors on a stack, so every call with true must be followed by one with
// false, or the hourglass stays. The function captures nothing and does not depend on the window's
// lifetime.
std::function<void(bool)> frmMain::busyHook() {
    return [](bool busy) {
        if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else QGuiApplication::restoreOverrideCursor();
    };
}

void frmMain::createPanes() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("inner"));
    setCentralWidget(central);

    txtTop = makePane(central, "txtTop");
    fraMorz = new QFrame(central);
    fraMorz->setObjectName(QStringLiteral("fraMorz"));
    fraMorz->setFrameShape(QFrame::NoFrame);
    txtBottom = makePane(fraMorz, "txtBottom");

    for (QPlainTextEdit* pane : {txtTop, txtBottom}) {
        pane->installEventFilter(this);
        // textChanged also reports changes made by code. When the pass rewrites a pane, the nested
        // call ends at the IsTranslating test in IdTranslate.
        connect(pane, &QPlainTextEdit::textChanged, this, &frmMain::paneChanged);
    }
    // Commands and passes use both pointers without a null test, so they are set before a pane has
    // had the focus; paneFocused swaps them later.
    ActiveBox = txtTop;
    PassiveBox = txtBottom;
    // The central widget can change size while the window does not, for example when the menu
    // bar's height changes, so its own resize events are watched too.
    central->installEventFilter(this);
}

void frmMain::createStrip() {
    // Positions are twips from the left edge of the strip, always at its top. At 96 pixels per
    // inch a left of 960 becomes 64 pixels.
    auto place = [this](QWidget* w, double left, double width, double height) {
        w->setGeometry(twipsToPixels(left, this), 0, twipsToPixels(width, this), twipsToPixels(height, this));
    };

    lblDic = new QLabel(QStringLiteral("Dictionary:"), fraMorz);
    lblDic->setObjectName(QStringLiteral("lblDic"));
    place(lblDic, 0, 975, 255);

    cmbDic = new QComboBox(fraMorz);
    cmbDic->setObjectName(QStringLiteral("cmbDic"));
    cmbDic->setEditable(false);
    place(cmbDic, 960, 2175, 360);
    // activated is sent when the user picks an entry, even the current one again, but not when
    // code changes the index, so filling the list starts no pass.
    connect(cmbDic, &QComboBox::activated, this, [this](int) { IdTranslate(); });

    chkRevert = makePictureButton(fraMorz, "chkRevert", true);
    place(chkRevert, 3120, 375, 375);
    connect(chkRevert, &QToolButton::clicked, this, [this] { IdTranslate(); });

    cmdDic = makePictureButton(fraMorz, "cmdDic", false);
    cmdDic->setToolTip(QStringLiteral("Edit or manage dictionaries"));
    place(cmdDic, 3480, 375, 375);

    chkPros = makePictureButton(fraMorz, "chkPros", true);
    // Checked before the signal is connected. The other way round, prosignCheckClicked would run
    // now and use mnuProsigns, which createActions has not made yet.
    chkPros->setChecked(true);
    place(chkPros, 3840, 375, 375);
    // toggled, unlike clicked, also fires when prosignMenuTriggered sets the button from code;
    // IsSyncingPros stops that echo.
    connect(chkPros, &QToolButton::toggled, this, &frmMain::prosignCheckClicked);

    Line1 = new QFrame(fraMorz);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::VLine);
    Line1->setFrameShadow(QFrame::Sunken);
    // Starts one pixel to the left so that the three pixel wide line is centred on 4320 twips: at
    // 96 pixels per inch it covers pixels 287 to 289.
    Line1->setGeometry(twipsToPixels(4320, this) - 1, 0, 3, twipsToPixels(360, this));

    chkEnableKey = new QCheckBox(fraMorz);
    chkEnableKey->setObjectName(QStringLiteral("chkEnableKey"));
    chkEnableKey->setLayoutDirection(Qt::RightToLeft);  // the box on the right
    place(chkEnableKey, 4440, 255, 375);

    Key = new QToolButton(fraMorz);
    Key->setObjectName(QStringLiteral("Key"));
    Key->setText(QStringLiteral(".-"));
    Key->setCheckable(true);
    Key->setEnabled(false);
    place(Key, 4800, 735, 375);

    txtWPM = new QLineEdit(QStringLiteral("5"), fraMorz);
    txtWPM->setObjectName(QStringLiteral("txtWPM"));
    place(txtWPM, 5520, 375, 360);

    sbWPM = new QScrollBar(Qt::Vertical, fraMorz);
    sbWPM->setObjectName(QStringLiteral("sbWPM"));
    // The range is set before the value because a scroll bar clamps its value to the range it has
    // at that moment. The starting speed below matches the text given to txtWPM.
    sbWPM->setRange(1, 300);
    setScrollSpeed(5);
    place(sbWPM, 5880, 255, 375);

    lblWPM = new QLabel(QStringLiteral("слов/мин"), fraMorz);
    lblWPM->setObjectName(QStringLiteral("lblWPM"));
    lblWPM->move(twipsToPixels(6240, this), 0);
    lblWPM->adjustSize();

    optA = makePictureButton(fraMorz, "optA", true);
    optB = makePictureButton(fraMorz, "optB", true);
    // Disabled, so a click cannot change them, while code still can. They get only a size here;
    // Resize places them.
    for (QToolButton* indicator : {optA, optB}) {
        indicator->setEnabled(false);
        indicator->resize(twipsToPixels(375, this), twipsToPixels(375, this));
    }
    optA->setChecked(true);
    optB->setChecked(true);
}

void frmMain::createActions() {
    // Takes the member pointer by reference and fills it in. The window owns the action, whichever
    // menu shows it later.
    auto make = [this](QAction*& action, const char* name, const QString& caption,
                       const QKeySequence& shortcut = {}) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        // Shortcuts work wherever the focus is in the window, so a command reaches the pane
        // that last had the focus even from the selector or the keyer.
        action->setShortcutContext(Qt::WindowShortcut);
    };
    make(mnuFileNew, "mnuFileNew", QStringLiteral("&Создать"), QKeySequence(Qt::CTRL | Qt::Key_N));
    make(mnuFileOpen, "mnuFileOpen", QStringLiteral("&Открыть"), QKeySequence(Qt::CTRL | Qt::Key_O));
    make(mnuFileSave, "mnuFileSave", QStringLiteral("Со&хранить"), QKeySequence(Qt::CTRL | Qt::Key_S));
    make(mnuFileSaveAs, "mnuFileSaveAs", QStringLiteral("Сохранить к&ак..."));
    make(mnuFilePrint, "mnuFilePrint", QStringLiteral("&Печать..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    make(mnuFileExit, "mnuFileExit", QStringLiteral("&Выход"));
    make(mnuEditUndo, "mnuEditUndo", QStringLiteral("&Отменить"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    make(mnuCut, "mnuCut", QStringLiteral("&Вырезать"), QKeySequence(Qt::CTRL | Qt::Key_X));
    make(mnuCopy, "mnuCopy", QStringLiteral("&Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
    make(mnuPaste, "mnuPaste", QStringLiteral("В&ставить"), QKeySequence(Qt::CTRL | Qt::Key_V));
    make(mnuEditPasteDT, "mnuEditPasteDT", QStringLiteral("Вставить &дату и время"));
    make(mnuEditFind, "mnuEditFind", QStringLiteral("&Поиск/замена текста..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    make(mnuEditSelectall, "mnuEditSelectall", QStringLiteral("В&ыделить весь текст"),
         QKeySequence(Qt::CTRL | Qt::Key_A));
    make(mnuViewOptions, "mnuViewOptions", QStringLiteral("&Настройки..."));
    make(mnuProsigns, "mnuProsigns", QStringLiteral("&Специальные коды (prosigns)"), QKeySequence(Qt::CTRL | Qt::Key_U));
    mnuProsigns->setCheckable(true);
    // Starts equal to chkPros, because the two are kept in step by copying one state to the other
    // after a toggle.
    mnuProsigns->setChecked(true);
    make(mnuDicMan, "mnuDicMan", QStringLiteral("Dicman"));
    make(mnuViewSetFont, "mnuViewSetFont", QStringLiteral("Выбор &шрифта..."));
    make(mnuHelpHelp, "mnuHelpHelp", QStringLiteral("&Справка"), QKeySequence(Qt::Key_F1));
    make(mnuPhpBB, "mnuPhpBB", QStringLiteral("&Форум технической поддержки"));
    make(mnuBug, "mnuBug", QStringLiteral("Сообщить об о&шибке автору..."));
    make(mnuHelpAbout, "mnuHelpAbout", QStringLiteral("&О программе"));

    connect(mnuFileNew, &QAction::triggered, this, &frmMain::FileNew);
    connect(mnuFileOpen, &QAction::triggered, this, &frmMain::FileOpen);
    // The lambdas fix the SaveAs argument. Connected directly, SaveDoc would receive the action's
    // checked state instead.
    connect(mnuFileSave, &QAction::triggered, this, [this] { SaveDoc(false); });
    connect(mnuFileSaveAs, &QAction::triggered, this, [this] { SaveDoc(true); });
    // Leaving through close() sends the same close event as the window's own close button, so
    // closeEvent runs in both cases.
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuEditUndo, &QAction::triggered, this, &frmMain::EditUndo);
    connect(mnuCut, &QAction::triggered, this, &frmMain::EditCut);
    connect(mnuCopy, &QAction::triggered, this, &frmMain::EditCopy);
    connect(mnuPaste, &QAction::triggered, this, &frmMain::EditPaste);
    connect(mnuEditSelectall, &QAction::triggered, this, &frmMain::EditSelectAll);
    connect(mnuEditPasteDT, &QAction::triggered, this, &frmMain::EditPasteDateTime);
    connect(mnuProsigns, &QAction::triggered, this, &frmMain::prosignMenuTriggered);
    // The temporary dialog lives until exec() returns, because exec() runs its own event loop, and
    // is destroyed at the end of the statement.
    connect(cmdDic, &QToolButton::clicked, this, [this] { frmDicMan(*this).exec(); });
    connect(mnuDicMan, &QAction::triggered, this, [this] { frmDicMan(*this).exec(); });
    connect(mnuViewOptions, &QAction::triggered, this, [this] { frmSetts(*this, QString()).exec(); });
}

// Putting the actions into the menu bar's menus also makes their shortcuts work, since Qt ignores
// the shortcut of an action that belongs to no widget.
void frmMain::createMenus() {
    auto menu = [this](QMenu*& target, const char* name, const QString& caption) {
        target = menuBar()->addMenu(caption);
        target->setObjectName(QString::fromLatin1(name));
    };
    menu(mnuFile, "mnuFile", QStringLiteral("&Файл"));
    mnuFile->addActions({mnuFileNew, mnuFileOpen, mnuFileSave, mnuFileSaveAs, mnuFilePrint});
    mnuFile->addSeparator();
    mnuFile->addAction(mnuFileExit);

    menu(mnuEdit, "mnuEdit", QStringLiteral("&Правка"));
    mnuEdit->addActions({mnuEditUndo, mnuCut, mnuCopy, mnuPaste});
    mnuEdit->addSeparator();
    mnuEdit->addActions({mnuEditPasteDT, mnuEditFind, mnuEditSelectall});
    mnuEdit->addSeparator();
    mnuEdit->addAction(mnuViewOptions);

    menu(mnuView, "mnuView", QStringLiteral("&Вид"));
    mnuView->addActions({mnuProsigns, mnuDicMan, mnuViewSetFont});

    menu(mnuHelp, "mnuHelp", QStringLiteral("&Справка"));
    mnuHelp->addActions({mnuHelpHelp, mnuPhpBB, mnuBug, mnuHelpAbout});
}

void frmMain::createTimers() {
    tmrMClean = new QTimer(this);
    tmrMClean->setObjectName(QStringLiteral("tmrMClean"));
    tmrMClean->setInterval(30000);
    // Empties the engine every 30 seconds. A conversion pass loads its dictionary afresh each
    // time, so it does not rely on what was loaded before.
    connect(tmrMClean, &QTimer::timeout, this, [this] { engine_.clear(); });
    tmrMClean->start();

    tmrUnderstand = new QTimer(this);
    tmrUnderstand->setObjectName(QStringLiteral("tmrUnderstand"));
    // Qt's default coarse timers may be off by up to 5 percent; the precise type aims at
    // milliseconds. The timer gets no interval and is not started here.
    tmrUnderstand->setTimerType(Qt::PreciseTimer);
}

void frmMain::applyPictures() {
    const QDir pictures(QDir(programFolder_).filePath(QStringLiteral("pictures")));
    for (QToolButton* button : {chkRevert, cmdDic, chkPros, optA, optB}) {
        // name.png, and name@2x.png for screens with twice the pixels, which QIcon finds itself.
        const QString file = pictures.filePath(button->objectName() + QStringLiteral(".png"));
        if (!QFileInfo::exists(file)) {
            // Without a picture the button gets the character after its three-letter prefix as
            // text: "D" for cmdDic, "R" for chkRevert, "A" for optA.
            button->setText(button->objectName().mid(3, 1));
            continue;
        }
        QIcon icon(file);
        // The indicators are disabled buttons: show their picture as drawn, not greyed again.
        if (button == optA || button == optB) icon.addFile(file, {}, QIcon::Disabled);
        button->setIcon(icon);
        button->setIconSize(QSize(twipsToPixels(300, this), twipsToPixels(300, this)));
    }
}

// Returning true ends the event here; anything else still reaches the watched widget.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Key && keyEventForKey(event)) return true;
    if (event->type() == QEvent::KeyPress && (watched == txtTop || watched == txtBottom)) {
        // Typed letters go in upper-cased, so the pass has nothing to rewrite and the pane's
        // undo takes back typing as it would in any editor.
        auto* key = static_cast<QKeyEvent*>(event);
        // A typed "a" differs from "A", so a copy of the event carrying "A" is sent and the
        // original dropped. The copy passes through this filter again, but now both texts are
        // equal and it goes on to the pane; without that comparison the filter would call itself
        // endlessly. Keys without text, such as the arrows, compare equal and pass unchanged.
        const QString upper = key->text().toUpper();
        if (upper != key->text()) {
            QKeyEvent upperKey(key->type(), key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                               ushort(key->count()));
            QCoreApplication::sendEvent(watched, &upperKey);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Only gaining focus is noted, so ActiveBox keeps pointing to the last used pane while the
        // selector or keyer has the focus.
        if (watched == txtTop) paneFocused(txtTop);
        else if (watched == txtBottom) paneFocused(txtBottom);
    } else if (event->type() == QEvent::Resize && watched == centralWidget()) {
        Resize();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Resize works from the current size alone, so running it here, on show and from the event filter
// gives the same layout however often it is repeated.
void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Resize();
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    Resize();
}

// Upper half: txtTop. Lower half: fraMorz with the strip on top and txtBottom below it.
void frmMain::Resize() {
    const QWidget* inner = centralWidget();
    // There is no central widget until createPanes has set one, and nothing to lay out before
    // that.
    if (!inner) return;
    const int W = inner->width();
    const int H = inner->height();
    if (W < 0 || H < 0) return;
    // Integer division leaves an odd pixel to the lower half: a height of 333 gives 166 and 167.
    const int topHeight = H / 2;
    txtTop->setGeometry(0, 0, W, topHeight);
    fraMorz->setGeometry(0, topHeight, W, H - topHeight);
    // Both indicators take the same place at the right edge, because paneFocused shows just one of
    // them. They have equal widths, so optA's serves for both.
    optA->move(W - optA->width(), 0);
    optB->move(W - optA->width(), 0);
    const int stripHeight = twipsToPixels(360, this);
    // Fraction of a low window: with 10 pixels for the lower half and a strip of 24, the height
    // would be -14, so it is cut to 0.
    txtBottom->setGeometry(0, stripHeight, fraMorz->width(), std::max(0, fraMorz->height() - stripHeight));
}

// The window keeps ownership, and the pointer is valid until closeSplash. A call after that makes
// a new splash, so use splashLoaded to ask without creating one.
frmSplash* frmMain::splash() {
    if (!splash_) splash_ = std::make_unique<frmSplash>();
    return splash_.get();
}

void frmMain::closeSplash() { splash_.reset(); }

// A RaisedError from the lookup goes on to the caller; uiText is the variant that turns it into an
// empty string.
QString frmMain::GetUiStr(const QString& What, const QString& Where) { return uiStrings_.GetUiStr(What, Where); }

QString frmMain::uiText(const char* key, const char* section) {
    try {
        return GetUiStr(QString::fromLatin1(key), QString::fromLatin1(section));
    } catch (const RaisedError&) {
        return {};
    }
}
