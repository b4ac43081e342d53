#include "dictionaries/DictionaryEditor.h"

#include "dictionaries/DicList.h"
#include "dictionaries/ListMessages.h"
#include "dictionaries/DicPairs.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogLook.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/DialogSize.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <cerrno>

DictionaryEditor::DictionaryEditor(ui::WindowHost& host, QWidget* parent) : QDialog(parent ? parent : host.window()), host_(host) {
    ui::addHelpKey(this, host, QStringLiteral("dictionaries.html#editor"));
    setObjectName(QStringLiteral("frmEditDic"));
    setWindowTitle(QStringLiteral("Редактирование словаря"));
    setWindowFlags(ui::dialogWindowFlags());
    setFont(ui::dialogFont(9.75));

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    Label2 = new QLabel(QStringLiteral("Название в списке словарей:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(ui::dialogFont(11.25));
    txtTitle = new QLineEdit(QStringLiteral("Нет названия"), this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    Label2->setBuddy(txtTitle);
    txtTitle->setFont(ui::dialogFont(9));
    Label1 = new QLabel(QStringLiteral("Файл:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtFiNa = new QLineEdit(QStringLiteral("ФАЙЛ НЕ ВЫБРАН"), this);
    txtFiNa->setObjectName(QStringLiteral("txtFiNa"));
    Label1->setBuddy(txtFiNa);
    txtFiNa->setFont(ui::dialogFont(9));
    txtFiNa->setFrame(false);
    txtFiNa->setBackgroundRole(QPalette::Button);
    {
        QPalette buttonFace = txtFiNa->palette();
        buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
        txtFiNa->setPalette(buttonFace);
    }
    // Its click does nothing: the file comes from the list entry.
    cmdSelectF = button("cmdSelectF", QStringLiteral("Обзор"));
    cmdSelectF->setToolTip(QStringLiteral("Выбрать из списка"));

    for (int side = 0; side < 2; ++side) {
        lstDic[side] = new QListWidget(this);
        lstDic[side]->setObjectName(QStringLiteral("lstDic%1").arg(side));
        lstDic[side]->setSelectionMode(QAbstractItemView::SingleSelection);
        txtEdit[side] = new QLineEdit(this);
        txtEdit[side]->setObjectName(QStringLiteral("txtEdit%1").arg(side));
        // A click loads the row also when it is the selected one already; the keys move the row.
        connect(lstDic[side], &QListWidget::itemClicked, this, [this, side] { listClicked(side); });
        connect(lstDic[side], &QListWidget::currentRowChanged, this, [this, side](int) { listClicked(side); });
    }

    cmdAdd = button("cmdAdd", QStringLiteral("&Добавить"));
    cmdEdit = button("cmdEdit", QStringLiteral("&Изменить"));
    cmdDelete = button("cmdDelete", QStringLiteral("&Удалить"));
    cmdDelete->setEnabled(false);
    cmdSave = button("cmdSave", QStringLiteral("&Сохранить"));
    cmdSave->setFont(ui::dialogFont(9.75, true));
    cmdSave->setDefault(true);
    cmdCancel = button("cmdCancel", QStringLiteral("&Отмена"));
    lblSearch = new QLabel(QStringLiteral("&Найти пару:"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setClearButtonEnabled(true);
    lblSearch->setBuddy(txtSearch);
    keepListsScrolledTogether();

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Label1);
    fileRow->addWidget(txtFiNa, 1);
    fileRow->addWidget(cmdSelectF);
    auto* pairs = new QGridLayout;
    pairs->addWidget(lstDic[0], 0, 0);
    pairs->addWidget(lstDic[1], 0, 1);
    pairs->addWidget(txtEdit[0], 1, 0);
    pairs->addWidget(txtEdit[1], 1, 1);
    auto* search = new QHBoxLayout;
    search->addWidget(lblSearch);
    search->addWidget(txtSearch, 1);
    auto* commands = new QHBoxLayout;
    commands->addWidget(cmdAdd);
    commands->addWidget(cmdEdit);
    commands->addWidget(cmdDelete);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(txtTitle);
    layout->addLayout(fileRow);
    layout->addLayout(search);
    layout->addLayout(pairs, 1);
    layout->addLayout(commands);
    layout->addLayout(bottom);
    ui::makeResizable(this, QSize(twipsToPixels(4680, this), twipsToPixels(5880, this)));

    connect(cmdAdd, &QPushButton::clicked, this, &DictionaryEditor::addPair);
    connect(cmdEdit, &QPushButton::clicked, this, &DictionaryEditor::editPair);
    connect(cmdDelete, &QPushButton::clicked, this, &DictionaryEditor::deletePair);
    connect(cmdSave, &QPushButton::clicked, this, &DictionaryEditor::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Typing looks from the current row on; Enter in the box (eventFilter) goes on to the next
    // pair that holds the text, and does not save.
    connect(txtSearch, &QLineEdit::textEdited, this, [this] { findPair(false); });
    txtSearch->installEventFilter(this);
}

// The rows side by side are pairs: the wheel, the scroll bar or the keys in one list move
// the other with it.
void DictionaryEditor::keepListsScrolledTogether() {
    for (int side = 0; side < 2; ++side) {
        QScrollBar* own = lstDic[side]->verticalScrollBar();
        QScrollBar* other = lstDic[1 - side]->verticalScrollBar();
        connect(own, &QScrollBar::valueChanged, other, [other](int value) {
            if (other->value() != value) other->setValue(value);
        });
        connect(own, &QScrollBar::rangeChanged, other, [own, other] {
            if (other->value() != own->value()) other->setValue(own->value());
        });
    }
}

bool DictionaryEditor::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the search box is the box's own: the dialog's default button, Save, stays out.
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            findPair(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int DictionaryEditor::exec() {
    if (!load()) return QDialog::Rejected;
    return QDialog::exec();
}

bool DictionaryEditor::load() {
    if (auto t = host_.uiText("Title", "frmEditDic")) setWindowTitle(*t);
    if (auto t = host_.uiText("lblTitle", "frmEditDic")) Label2->setText(*t);
    if (auto t = host_.uiText("lblFile", "frmEditDic")) Label1->setText(*t);
    if (auto t = host_.uiText("cmdselectf", "frmEditDic")) cmdSelectF->setText(*t);
    if (auto t = host_.uiText("cmdadd", "frmEditDic")) cmdAdd->setText(*t);
    if (auto t = host_.uiText("cmdedit", "frmEditDic")) cmdEdit->setText(*t);
    if (auto t = host_.uiText("cmddelete", "frmEditDic")) cmdDelete->setText(*t);
    if (auto t = host_.uiText("cmdsave", "frmEditDic")) cmdSave->setText(*t);
    if (auto t = host_.uiText("cmdcancel", "frmEditDic")) cmdCancel->setText(*t);
    if (auto t = host_.uiText("cmdselectfTT", "frmEditDic")) cmdSelectF->setToolTip(*t);
    if (auto t = host_.uiText("lblSearch", "frmEditDic")) lblSearch->setText(*t);
    for (int side = 0; side < 2; ++side) {
        const QString n = QString::number(side);
        if (auto t = host_.uiText(QStringLiteral("lstDic") + n, "frmEditDic")) lstDic[side]->setAccessibleName(*t);
        if (auto t = host_.uiText(QStringLiteral("txtEdit") + n, "frmEditDic")) txtEdit[side]->setAccessibleName(*t);
    }
    if (auto t = host_.uiText("txtSearchTT", "frmEditDic")) {
        txtSearch->setToolTip(*t);
        txtSearch->setAccessibleName(*t);
    }

    if (!forListEntry) {
        Label2->setText(text("lblTitleNoList", QStringLiteral("Редактирование словарей Tonebook")));
        txtTitle->hide();
        return true;
    }
    SettingsStore& store = host_.settings();
    txtTitle->setText(store.read(keys::section::Dics, keys::dicNameKey(dicID), keys::EditorNameDefault));
    txtFiNa->setText(store.read(keys::section::Dics, keys::dicFileKey(dicID), keys::EditorFileDefault));
    txtFiNa->setCursorPosition(0);
    listed_ = {store.read(keys::section::Dics, keys::dicFileKey(dicID), keys::NoData),
               store.read(keys::section::Dics, keys::dicNameKey(dicID), keys::NoData)};
    if (txtFiNa->text() == keys::EditorFileDefault) {
        ui::MessageService& messages = *host_.services().messages;
        messages.inform(this, text("NoEntry", QStringLiteral("Ошибка в настройках: словарь №$ неизвестен.")).replace(u'$', QString::number(dicID)),
                        ui::MsgIcon::Warning);
        messages.inform(this,
                        text("Unstable", QStringLiteral("Нарушена стабильность работы Tappograph, ибо произошла ошибка.$"
                                                        "Сохраните данные и перезапустите Tappograph.$$"
                                                        "Если ошибка повторится, переустановите программу."))
                            .replace(u'$', u'\n'),
                        ui::MsgIcon::Critical);
        reject();
        return false;
    }

    curRow = 0;
    for (QListWidget* list : lstDic) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);

    if (!readFile()) {
        // The editor opens empty; Save creates the file under the stored name.
        host_.services().messages->inform(this, text("FileNotFound", QStringLiteral("Файл словаря не найден.")), ui::MsgIcon::Warning);
        return true;
    }
    txtFiNa->setReadOnly(true);
    cmdSelectF->hide();  // the file box takes its place in the row
    return true;
}

// False when there is no file of that name yet. A file that is there but gives no pairs is
// never replaced: Save stays off, as an empty list would overwrite what could not be read.
bool DictionaryEditor::readFile() {
    const dicedit::PairsRead read = [&] {
        const ui::BusyCursor busy;
        return dicedit::readPairs(txtFiNa->text());
    }();
    fileExisted_ = read.problem.failure != text::FileFailure::NotFound;
    fileText_ = read.text;
    if (!fileExisted_) return false;
    if (!read.ok) {
        fileUnread_ = true;
        cmdSave->setEnabled(false);
        const QString reason = [&] {
            switch (read.problem.failure) {
            case text::FileFailure::NotRegular:
                return text("NotAFile", QStringLiteral("Это не обычный файл, а канал, сокет или устройство."));
            case text::FileFailure::IsFolder: return text::systemReason(EISDIR);
            default: return read.problem.reason;
            }
        }();
        host_.services().messages->inform(
            this, fileProblem(text("CantRead", QStringLiteral("Не удалось прочитать файл словаря $.")), reason),
            ui::MsgIcon::Warning);
        return true;
    }
    encoding_ = read.encoding;
    lineEnd_ = read.lineEnd;
    const QSignalBlocker quietLeft(lstDic[0]);
    const QSignalBlocker quietRight(lstDic[1]);
    lstDic[0]->addItems(read.pairs.left);
    lstDic[1]->addItems(read.pairs.right);
    return true;
}

QString DictionaryEditor::text(const char* key, const QString& builtIn) {
    return ui::messageText(host_, QString::fromLatin1(key), QStringLiteral("frmEditDic"), builtIn);
}

// A text about the dictionary file ("$" its path), and on a line of its own what the system said.
QString DictionaryEditor::fileProblem(QString text, const QString& reason) const {
    // The path goes in before the reason is added, so a "$" in the reason is left alone.
    text.replace(u'$', txtFiNa->text());
    return reason.isEmpty() ? text : text + u'\n' + reason;
}

// Both lists must have the row. curRow can fail this: after the last of three rows is deleted it
// is still 2, while only rows 0 and 1 remain.
bool DictionaryEditor::rowExists(int row) const { return row >= 0 && row < lstDic[0]->count() && row < lstDic[1]->count(); }

// A click in either list selects the same row in the other, and the row goes into the boxes.
void DictionaryEditor::listClicked(int list) {
    if (syncing_) return;
    syncing_ = true;
    const int row = lstDic[list]->currentRow();
    lstDic[1 - list]->setCurrentRow(row);
    syncing_ = false;
    for (int side = 0; side < 2; ++side) {
        const QListWidgetItem* item = lstDic[side]->item(row);
        txtEdit[side]->setText(item ? item->text() : QString());
    }
    curRow = row;
    cmdDelete->setEnabled(true);
    cmdEdit->setEnabled(true);
}

// At the end, unsorted; the selection and the current row stay.
void DictionaryEditor::addPair() {
    lstDic[0]->addItem(txtEdit[0]->text());
    lstDic[1]->addItem(txtEdit[1]->text());
    cmdDelete->setEnabled(true);
}

void DictionaryEditor::editPair() {
    if (!rowExists(curRow)) return;
    lstDic[0]->item(curRow)->setText(txtEdit[0]->text());
    lstDic[1]->item(curRow)->setText(txtEdit[1]->text());
}

void DictionaryEditor::deletePair() {
    if (!rowExists(curRow)) return;
    const QString question = text("DelAsk", QStringLiteral("Вы уверены, что нужно удалить следующую запись в словаре:")) +
                             u'\n' + lstDic[0]->item(curRow)->text() + u'=' + lstDic[1]->item(curRow)->text() + u'?';
    if (host_.services().messages->show(this, {question, ui::MsgIcon::Warning, ui::MsgButtons::YesNo, {}}) !=
        ui::MsgAnswer::Yes) {
        return;
    }
    // curRow stays, so it now names the row that followed; the boxes keep their texts.
    for (QListWidget* list : lstDic) {
        const QSignalBlocker quiet(list);
        delete list->takeItem(curRow);
        list->setCurrentRow(-1);
    }
    if (lstDic[0]->count() == 0) cmdDelete->setEnabled(false);
}

bool DictionaryEditor::reloadFile() {
    for (QListWidget* list : lstDic) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    curRow = 0;
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
    if (!readFile()) {
        host_.services().messages->inform(this, text("FileNotFound", QStringLiteral("Файл словаря не найден.")), ui::MsgIcon::Warning);
        return false;
    }
    return !fileUnread_;
}

bool DictionaryEditor::changedOnDisk() const {
    const dicedit::PairsRead now = [&] {
        const ui::BusyCursor busy;
        return dicedit::readPairs(txtFiNa->text());
    }();
    const bool exists = now.problem.failure != text::FileFailure::NotFound;
    if (exists != fileExisted_) return true;
    return exists && (!now.ok || now.text != fileText_);
}

bool DictionaryEditor::keepMineOverChangedFile() {
    const QString question =
        text("ChangedOutside", QStringLiteral("Файл словаря $ изменён другой программой после того, как редактор его прочитал.##"
                                              "«Да» — прочитать файл заново (ваши изменения в редакторе пропадут).#"
                                              "«Нет» — оставить ваши пары и записать их поверх файла.#"
                                              "«Отмена» — ничего не делать."))
            .replace(u'$', txtFiNa->text())
            .replace(u'#', u'\n');
    switch (host_.services().messages->show(this, {question, ui::MsgIcon::Question, ui::MsgButtons::YesNoCancel, {}})) {
    case ui::MsgAnswer::Yes:
        reloadFile();
        return false;
    case ui::MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

void DictionaryEditor::findPair(bool further) {
    const QString sought = txtSearch->text();
    const int rows = std::min(lstDic[0]->count(), lstDic[1]->count());
    if (sought.isEmpty() || rows == 0) return;
    const int from = std::max(lstDic[0]->currentRow(), 0) + (further ? 1 : 0);
    for (int step = 0; step < rows; ++step) {
        const int row = (from + step) % rows;
        if (lstDic[0]->item(row)->text().contains(sought, Qt::CaseInsensitive) ||
            lstDic[1]->item(row)->text().contains(sought, Qt::CaseInsensitive)) {
            lstDic[0]->setCurrentRow(row);
            lstDic[0]->scrollToItem(lstDic[0]->item(row));
            return;
        }
    }
    QApplication::beep();
}

void DictionaryEditor::save() {
    if (fileUnread_) return;
    if (changedOnDisk() && !keepMineOverChangedFile()) return;
    const ui::BusyCursor busy;
    dicedit::Pairs pairs;
    for (int row = 0; row < lstDic[0]->count(); ++row) {
        pairs.left.append(lstDic[0]->item(row)->text());
        const QListWidgetItem* right = lstDic[1]->item(row);
        pairs.right.append(right ? right->text() : QString());
    }
    const text::WriteResult written = [&] {
        const QCursor hourglass(Qt::WaitCursor);
        setCursor(hourglass);
        const text::WriteResult result = dicedit::writePairs(txtFiNa->text(), pairs, encoding_, lineEnd_);
        unsetCursor();
        return result;
    }();
    ui::MessageService& messages = *host_.services().messages;
    if (!written.ok) {
        messages.inform(this, fileProblem(text("CantWrite", QStringLiteral("Не удалось записать файл словаря $.")), written.problem.reason),
                        ui::MsgIcon::None);
        return;
    }
    if (dicID != 0) {
        const diclist::Outcome failed =
            diclist::rewriteDic(host_.settings(), listed_, dicID, {txtFiNa->text(), txtTitle->text()});
        if (failed) {
            messages.inform(this, diclist::failureText(host_, *failed, QStringLiteral("frmEditDic")), ui::MsgIcon::None);
            // The file is saved; an entry that has left the list cannot be renamed by trying again.
            if (failed->problem != diclist::Problem::EntryGone) return;
        }
    }
    accept();
}
