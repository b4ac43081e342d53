#include "dictionaries/DictionaryManager.h"

#include "dictionaries/DicList.h"
#include "dictionaries/ListMessages.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogLook.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/LinkLabel.h"
#include "dictionaries/AddDictionaryDialog.h"
#include "dictionaries/DictionaryEditor.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/DialogSize.h"

#include <QAction>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeySequence>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>


namespace {

// Said when no list is stored and the language file has no text for it.
const QString NoListText = QStringLiteral("Невозможно загрузить список словарей: в настройках слишком мало данных.");

// The picture of a button from the program's pictures folder (name.png, and name@2x.png for
// screens with twice the pixels), or the style's own when the file is missing.
QIcon picture(const QString& programFolder, const QString& name, QStyle::StandardPixmap fallback, const QWidget* w) {
    const QString file = QDir(programFolder).filePath(QStringLiteral("pictures/") + name + QStringLiteral(".png"));
    if (QFileInfo::exists(file)) return QIcon(file);
    return w->style()->standardIcon(fallback);
}

// The button shows no text, so its meaning has to come from the picture and the tool tip that Load
// sets.
QToolButton* pictureButton(QWidget* parent, const char* name, const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ui::pressOnEnter(button);
    return button;
}

}  // namespace

DictionaryManager::DictionaryManager(ui::WindowHost& host, QWidget* parent) : QDialog(parent ? parent : host.window()), host_(host) {
    ui::addHelpKey(this, host, QStringLiteral("dictionaries.html#manager"));
    setObjectName(QStringLiteral("frmDicMan"));
    setWindowTitle(QStringLiteral("Dictionary manager"));
    setWindowFlags(ui::dialogWindowFlags());
    setFont(ui::dialogFont(9));

    lnkInstall = new LinkLabel(this);
    lnkInstall->setObjectName(QStringLiteral("lnkInstall"));
    lnkInstall->setFont(ui::dialogFont(9.75, false, true));
    lnkInstall->setCaption(QStringLiteral("&Add a dictionary to this list..."));

    lstDics = new QListWidget(this);
    lstDics->setObjectName(QStringLiteral("lstDics"));
    lstDics->setSelectionMode(QAbstractItemView::SingleSelection);
    lstDics->installEventFilter(this);
    lstDics->viewport()->installEventFilter(this);

    const QString folder = host_.programFolder();
    cmdEdit = pictureButton(this, "cmdEdit", picture(folder, QStringLiteral("DicManEdit"), QStyle::SP_FileDialogDetailedView, this));
    cmdDelete = pictureButton(this, "cmdDelete", picture(folder, QStringLiteral("DicManDelete"), QStyle::SP_DialogDiscardButton, this));

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    // The pop-up menu of the list; Load gives it the captions of the language file.
    mnuContext = new QMenu(QStringLiteral("Контекстное меню"), this);
    mnuContext->setObjectName(QStringLiteral("mnuContext"));
    mnuAddDic = mnuContext->addAction(QStringLiteral("&Добавить словарь..."));
    mnuAddDic->setObjectName(QStringLiteral("mnuAddDic"));
    mnuEditDic = mnuContext->addAction(QStringLiteral("&Правка словаря..."));
    mnuEditDic->setObjectName(QStringLiteral("mnuEditDic"));
    mnuEditDic->setShortcut(QKeySequence(Qt::Key_F2));
    mnuDelDic = mnuContext->addAction(QStringLiteral("&Удалить словарь"));
    mnuDelDic->setObjectName(QStringLiteral("mnuDelDic"));
    mnuDelDic->setVisible(false);
    mnuContext->addSeparator();
    mnuMoveUp = mnuContext->addAction(QStringLiteral("Переместить &вверх"));
    mnuMoveUp->setObjectName(QStringLiteral("mnuMoveUp"));
    mnuMoveUp->setShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Up));
    mnuMoveDown = mnuContext->addAction(QStringLiteral("Переместить в&низ"));
    mnuMoveDown->setObjectName(QStringLiteral("mnuMoveDown"));
    mnuMoveDown->setShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Down));
    // The keys work while the menu is closed, and the menu shows them.
    addActions({mnuEditDic, mnuMoveUp, mnuMoveDown});
    for (QAction* keyed : {mnuEditDic, mnuMoveUp, mnuMoveDown}) keyed->setShortcutVisibleInContextMenu(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdEdit);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(lstDics, 1);
    middle->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lnkInstall);
    layout->addLayout(middle, 1);
    layout->addWidget(Line1);
    layout->addLayout(bottom);
    ui::makeResizable(this, QSize(twipsToPixels(5415, this), twipsToPixels(3390, this)));

    connect(lnkInstall, &LinkLabel::clicked, this, &DictionaryManager::addDictionary);
    connect(mnuAddDic, &QAction::triggered, this, &DictionaryManager::addDictionary);
    connect(cmdEdit, &QToolButton::clicked, this, &DictionaryManager::editDictionary);
    connect(mnuEditDic, &QAction::triggered, this, &DictionaryManager::editDictionary);
    connect(cmdDelete, &QToolButton::clicked, this, &DictionaryManager::deleteDictionary);
    connect(mnuDelDic, &QAction::triggered, this, &DictionaryManager::deleteDictionary);
    connect(mnuMoveUp, &QAction::triggered, this, [this] { moveDictionary(-1); });
    connect(mnuMoveDown, &QAction::triggered, this, [this] { moveDictionary(+1); });
    connect(cmdExit, &QPushButton::clicked, this, &DictionaryManager::exit);
}

int DictionaryManager::exec() {
    if (!load()) return QDialog::Rejected;
    return QDialog::exec();
}

bool DictionaryManager::load() {
    if (auto t = host_.uiText("Title", "frmdicman")) setWindowTitle(*t);
    if (auto t = host_.uiText("lnkInstall", "frmdicman")) lnkInstall->setCaption(*t);
    if (auto t = host_.uiText("cmdExit", "frmdicman")) cmdExit->setText(*t);
    if (auto t = host_.uiText("cmdEdit", "frmdicman")) {
        cmdEdit->setToolTip(*t);
        cmdEdit->setAccessibleName(*t);
    }
    if (auto t = host_.uiText("cmdDelete", "frmdicman")) {
        cmdDelete->setToolTip(*t);
        cmdDelete->setAccessibleName(*t);
    }
    if (auto t = host_.uiText("lstDics", "frmdicman")) lstDics->setAccessibleName(*t);
    if (auto t = host_.uiText("mnuAddDic", "frmdicman")) mnuAddDic->setText(*t);
    if (auto t = host_.uiText("mnuEditDic", "frmdicman")) mnuEditDic->setText(*t);
    if (auto t = host_.uiText("mnuDelDic", "frmdicman")) mnuDelDic->setText(*t);
    if (auto t = host_.uiText("mnuMoveUp", "frmdicman")) mnuMoveUp->setText(*t);
    if (auto t = host_.uiText("mnuMoveDown", "frmdicman")) mnuMoveDown->setText(*t);

    if (diclist::ReadDicCount(host_.settings(), keys::DCountNotStored) == qint16(-1)) {
        warn(ui::messageText(host_, QStringLiteral("CantLoadList"), QStringLiteral("frmDicMan"), NoListText));
        reject();
        return false;
    }
    fillList();
    return true;
}

// Entries 1..count by display name; a count that is not a number lists nothing.
void DictionaryManager::fillList() {
    lstDics->clear();
    entries_ = diclist::readEntries(host_.settings());
    for (const diclist::Entry& entry : entries_) lstDics->addItem(entry.name);
    lstDics->setCurrentRow(-1);
}

void DictionaryManager::selectEntry(const diclist::Entry& entry, int preferred) {
    // If equal entries stand in the list twice, indexOf finds the first. With A, A, B and the
    // second A moved down, the list is A, B, A: preferred 2 selects the moved one, where indexOf
    // gives 0. For an entry that is gone indexOf gives -1, and no row is selected.
    const int row = preferred >= 0 && preferred < entries_.size() && entries_[preferred] == entry
                        ? preferred
                        : int(entries_.indexOf(entry));
    lstDics->setCurrentRow(row);
}

int DictionaryManager::selectedIndex() const {
    // Asks for the selection, not the current row, because Qt lets a row be current without being
    // selected.
    const QList<QListWidgetItem*> selected = lstDics->selectedItems();
    return selected.isEmpty() ? -1 : lstDics->row(selected.first());
}

void DictionaryManager::warn(const QString& text) { host_.services().messages->inform(this, text, ui::MsgIcon::Warning); }

void DictionaryManager::reportFailure(const diclist::Failure& failure) {
    host_.services().messages->inform(this, diclist::failureText(host_, failure, QStringLiteral("frmDicMan")),
                                      ui::MsgIcon::Critical);
}

void DictionaryManager::addDictionary() {
    {
        AddDictionaryDialog dialog(host_, this);
        dialog.exec();
    }
    load();
}

void DictionaryManager::editDictionary() {
    const int index = selectedIndex();
    if (index < 0) {
        warn(host_.uiText("YouMustSelect", "frmDicMan").value_or(QString()));
        return;
    }
    const diclist::Entry chosen = entries_.value(index);
    const int number = diclist::findDic(host_.settings(), chosen, index + 1);
    if (number == 0) {
        reportFailure(diclist::entryGone(chosen));
        fillList();
        return;
    }
    {
        DictionaryEditor editor(host_, this);
        editor.forListEntry = true;
        editor.dicID = qint16(number);
        editor.exec();
    }
    // A name changed in the editor shows at once.
    fillList();
    lstDics->setCurrentRow(std::min(number, int(lstDics->count())) - 1);
}

// The chosen entry changes places with its neighbour above (-1) or below (+1) and stays
// selected; at the top or the bottom nothing moves.
void DictionaryManager::moveDictionary(int step) {
    const int index = selectedIndex();
    const int target = index + step;
    if (index < 0 || target < 0 || target >= lstDics->count()) return;
    const diclist::Entry chosen = entries_.value(index);
    const diclist::Outcome failed = [&] {
        const ui::BusyCursor busy;  // while another instance holds the list
        return diclist::moveDic(host_.settings(), chosen, index + 1, step);
    }();
    if (failed) reportFailure(*failed);
    fillList();
    selectEntry(chosen, target);
}

void DictionaryManager::deleteDictionary() {
    const int index = selectedIndex();
    if (index < 0) {
        warn(host_.uiText("NothingToDel", "frmDicMan").value_or(QString()));
        return;
    }
    const diclist::Entry chosen = entries_.value(index);
    const QString question = host_.uiText("DelAsk", "frmDicMan").value_or(QString()).replace(u'$', chosen.name);
    if (host_.services().messages->show(this, {question, ui::MsgIcon::Warning, ui::MsgButtons::YesNo, {}}) !=
        ui::MsgAnswer::Yes) {
        return;
    }
    const diclist::Outcome failed = [&] {
        const ui::BusyCursor busy;
        return diclist::deleteDic(host_.settings(), chosen, index + 1);
    }();
    if (failed) reportFailure(*failed);
    host_.dictionaryListChanged();
    fillList();
}

void DictionaryManager::exit() {
    // With no list stored the main window has shown its message and is closing; the manager
    // stays until it is closed itself.
    if (!host_.dictionaryListChanged()) return;
    accept();
}

bool DictionaryManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstDics && event->type() == QEvent::KeyPress) {
        // The keys of Edit, Move up and Move down, also before the window is the active one.
        const auto* key = static_cast<QKeyEvent*>(event);
        for (QAction* move : {mnuEditDic, mnuMoveUp, mnuMoveDown}) {
            if (QKeySequence(key->keyCombination()) == move->shortcut()) {
                move->trigger();
                return true;
            }
        }
    }
    if (watched == lstDics && event->type() == QEvent::ContextMenu) {
        // The Menu key and Shift+F10 open the menu at the selected entry (the mouse's menu
        // comes on the right button's release, below).
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        if (menu->reason() == QContextMenuEvent::Keyboard) {
            QListWidgetItem* current = lstDics->currentItem();
            const QRect at = current ? lstDics->visualItemRect(current) : QRect();
            const QPoint place = at.isValid() ? at.bottomLeft() : lstDics->viewport()->rect().topLeft();
            mnuContext->popup(lstDics->viewport()->mapToGlobal(place));
            return true;
        }
    }
    if (watched == lstDics->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                // The right button leaves the selection alone: the menu acts on the entry
                // selected before.
                if (type == QEvent::MouseButtonRelease) mnuContext->popup(mouse->globalPosition().toPoint());
                return true;
            }
        } else if (type == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && selectedIndex() >= 0) {
                editDictionary();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Esc is the Exit button; the title-bar close button closes without the Exit steps.
void DictionaryManager::keyPressEvent(QKeyEvent* event) {
    // QDialog answers Esc with reject(), which would skip the steps of Exit.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdExit->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
