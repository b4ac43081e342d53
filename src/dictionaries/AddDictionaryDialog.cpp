#include "dictionaries/AddDictionaryDialog.h"

#include "dictionaries/DicCatalogue.h"
#include "dictionaries/DicList.h"
#include "dictionaries/ListMessages.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogLook.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/OpenLink.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowHost.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


AddDictionaryDialog::AddDictionaryDialog(ui::WindowHost& host, QWidget* parent) : QDialog(parent ? parent : host.window()), host_(host) {
    ui::addHelpKey(this, host, QStringLiteral("dictionaries.html#add"));
    setObjectName(QStringLiteral("frmAddDic"));
    setWindowTitle(QStringLiteral("Установка нового словаря"));
    setWindowFlags(ui::dialogWindowFlags());
    setFont(ui::dialogFont(9));

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto edit = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };

    lblSetDic = label("lblSetDic", QStringLiteral("1.) Выберите файл"));
    lblSetDic->setFont(ui::dialogFont(12));
    txtFiNa = edit("txtFiNa", QString());
    lblSetDic->setBuddy(txtFiNa);
    txtFiNa->setPlaceholderText(QStringLiteral("Введите имя файла или нажмите кнопку \"ОБЗОР\""));
    cmdBrowse = button("cmdBrowse", QStringLiteral("Обзор..."));
    cmdBrowse->setFont(ui::dialogFont(9.75, true));
    lblInternet = new LinkLabel(this);
    lblInternet->setObjectName(QStringLiteral("lblInternet"));
    lblInternet->setFont(ui::dialogFont(8.25, false, true));
    lblInternet->setAlignment(Qt::AlignCenter);
    lblInternet->setCaption(QStringLiteral("Каталог словарей Tonebook"));
    lblInternet->setToolTip(QStringLiteral("Скачать словари из интернета"));
    lblSetName = label("lblSetName", QStringLiteral("2.) Укажите название словаря"));
    lblSetName->setFont(ui::dialogFont(12));
    Label1 = label("Label1", QStringLiteral("Под этим именем словарь будет отображаться в списке:"));
    Label1->setWordWrap(true);
    txtTitle = edit("txtTitle", QStringLiteral("Безымянный словарь"));
    Label1->setBuddy(txtTitle);
    cmdGo = button("cmdGo", QStringLiteral("Установить словарь!"));
    cmdGo->setFont(ui::dialogFont(11.25));
    cmdGo->setDefault(true);
    Command1 = button("Command1", QStringLiteral("&Отмена"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFiNa, 1);
    fileRow->addWidget(cmdBrowse);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdGo);
    bottom->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSetDic);
    layout->addLayout(fileRow);
    layout->addWidget(lblInternet);
    layout->addSpacing(twipsToPixels(120, this));
    layout->addWidget(lblSetName);
    layout->addWidget(Label1);
    layout->addWidget(txtTitle);
    layout->addStretch();
    layout->addLayout(bottom);
    setFixedSize(twipsToPixels(5190, this), twipsToPixels(3495, this));

    connect(cmdBrowse, &QPushButton::clicked, this, &AddDictionaryDialog::browse);
    connect(lblInternet, &LinkLabel::clicked, this, &AddDictionaryDialog::openCatalogue);
    connect(cmdGo, &QPushButton::clicked, this, &AddDictionaryDialog::install);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
}

int AddDictionaryDialog::exec() {
    load();
    return QDialog::exec();
}

void AddDictionaryDialog::load() {
    if (auto t = host_.uiText("Title", "frmadddic")) setWindowTitle(*t);
    if (auto t = host_.uiText("lblSetDic", "frmadddic")) lblSetDic->setText(*t);
    if (auto t = host_.uiText("txtFiNa", "frmadddic")) {
        txtFiNa->setPlaceholderText(*t);
        txtFiNa->setToolTip(*t);  // the box may be too narrow to show it whole
    }
    if (auto t = host_.uiText("cmdBrowse", "frmadddic")) cmdBrowse->setText(*t);
    if (auto t = host_.uiText("lblInternet", "frmadddic")) lblInternet->setCaption(*t);
    if (auto t = host_.uiText("lblInternetTT", "frmadddic")) lblInternet->setToolTip(*t);
    if (auto t = host_.uiText("lblSetName", "frmadddic")) lblSetName->setText(*t);
    if (auto t = host_.uiText("Label1", "frmadddic")) Label1->setText(*t);
    if (auto t = host_.uiText("txtTitle", "frmadddic")) txtTitle->setText(*t);
    if (auto t = host_.uiText("cmdGo", "frmadddic")) cmdGo->setText(*t);
    if (auto t = host_.uiText("cmdCancel", "frmadddic")) Command1->setText(*t);
    if (auto t = host_.uiText("Mask", "frmAddDic")) cdlFilter = *t;
}

// The box gets the dialog's file name also on Cancel: the name chosen earlier, or "".
void AddDictionaryDialog::browse() {
    if (const std::optional<QString> chosen = host_.services().fileDialogs->openFile(this, {QString(), cdlFilter, QString()})) {
        cdlFileName = *chosen;
    }
    txtFiNa->setText(cdlFileName);
    txtFiNa->setCursorPosition(0);
}

void AddDictionaryDialog::openCatalogue() { ui::openLink(host_, this, diccatalogue::catalogueAddress(host_.settings())); }

// The path is stored as typed, whether or not a file is there yet; an empty one would name no
// file at all.
void AddDictionaryDialog::install() {
    ui::MessageService& messages = *host_.services().messages;
    if (txtFiNa->text().trimmed().isEmpty()) {
        messages.inform(this, ui::messageText(host_, QStringLiteral("NoFile"), QStringLiteral("frmAddDic"), txtFiNa->placeholderText()),
                        ui::MsgIcon::Warning);
        txtFiNa->setFocus(Qt::OtherFocusReason);
        return;
    }
    const diclist::Outcome refused = [&] {
        const ui::BusyCursor busy;  // while another instance holds the list
        return diclist::appendDic(host_.settings(), txtFiNa->text(), txtTitle->text());
    }();
    if (refused) {
        messages.inform(this, diclist::failureText(host_, *refused, QStringLiteral("frmAddDic")), ui::MsgIcon::Warning);
        return;
    }
    accept();
}
