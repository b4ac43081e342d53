/*
 * Asks for a dictionary file and a display name and appends them to the stored list. exec runs
 * Load, which reads the current count and puts the language file's texts over the built-in ones,
 * and then the dialog loop. Browse only fills the file box; Install reads both boxes and closes
 * the window when the list takes the entry. This window stores nothing before that, so Cancel
 * leaves the list as it was.
 */
#include "dictionaries/frmAddDic.h"

#include "dictionaries/DicCatalogue.h"
#include "dictionaries/DicList.h"
#include "dictionaries/DicWindowSupport.h"
#include "dictionaries/LinkLabel.h"
#include "mainwin/SettingsKeys.h"
#include "mainwin/Twips.h"
#include "mainwin/frmMain.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using dicwindows::tahoma;
using dicwindows::uiText;

// The built-in texts set here stay where the language file has none. Without a parent the window
// belongs to the main window.
frmAddDic::frmAddDic(frmMain& main, QWidget* parent) : QDialog(parent ? parent : &main), main_(main) {
    setObjectName(QStringLiteral("frmAddDic"));
    setWindowTitle(QStringLiteral("Установка нового словаря"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(tahoma(9));

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        // Shows markup characters in a language-file text as they are; by default QLabel would
        // guess the format.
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
    lblSetDic->setFont(tahoma(12));
    // The prompt is the box's real content, not a placeholder, so Install reads it like any typed
    // text.
    txtFiNa = edit("txtFiNa", QStringLiteral("Введите имя файла или нажмите кнопку \"ОБЗОР\""));
    cmdBrowse = button("cmdBrowse", QStringLiteral("Обзор..."));
    cmdBrowse->setFont(tahoma(9.75, true));
    lblInternet = new LinkLabel(this);
    lblInternet->setObjectName(QStringLiteral("lblInternet"));
    lblInternet->setFont(tahoma(8.25, false, true));
    lblInternet->setAlignment(Qt::AlignCenter);
    lblInternet->setCaption(QStringLiteral("Каталог словарей Tonebook"));
    lblInternet->setToolTip(QStringLiteral("Скачать словари из интернета"));
    lblSetName = label("lblSetName", QStringLiteral("2.) Укажите название словаря"));
    lblSetName->setFont(tahoma(12));
    Label1 = label("Label1", QStringLiteral("Под этим именем словарь будет отображаться в списке:"));
    Label1->setWordWrap(true);
    txtTitle = edit("txtTitle", QStringLiteral("Безымянный словарь"));
    cmdGo = button("cmdGo", QStringLiteral("Установить словарь!"));
    cmdGo->setFont(tahoma(11.25));
    // Enter in either text box presses this button.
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
    // At 96 dpi, with 1440 twips to the inch, this is 346 by 233 pixels.
    setFixedSize(twipsToPixels(5190, this), twipsToPixels(3495, this));

    connect(cmdBrowse, &QPushButton::clicked, this, &frmAddDic::Browse);
    connect(lblInternet, &LinkLabel::clicked, this, &frmAddDic::OpenCatalogue);
    connect(cmdGo, &QPushButton::clicked, this, &frmAddDic::Install);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
}

int frmAddDic::exec() {
    // Load has no way to refuse, so the loop starts in any case.
    Load();
    return QDialog::exec();
}

void frmAddDic::Load() {
    // Install hands this count to AppendDic, so Load has to run first. No check follows: this
    // window opens without a stored list too.
    dicCount = diclist::ReadDicCount(main_.settings(), keys::DCountEmpty);
    if (auto t = uiText(main_, "Title", "frmadddic")) setWindowTitle(*t);
    if (auto t = uiText(main_, "lblSetDic", "frmadddic")) lblSetDic->setText(*t);
    if (auto t = uiText(main_, "txtFiNa", "frmadddic")) {
        txtFiNa->setText(*t);
        txtFiNa->setCursorPosition(0);  // the box shows the start of a long text
    }
    if (auto t = uiText(main_, "cmdBrowse", "frmadddic")) cmdBrowse->setText(*t);
    if (auto t = uiText(main_, "lblInternet", "frmadddic")) lblInternet->setCaption(*t);
    if (auto t = uiText(main_, "lblInternetTT", "frmadddic")) lblInternet->setToolTip(*t);
    if (auto t = uiText(main_, "lblSetName", "frmadddic")) lblSetName->setText(*t);
    if (auto t = uiText(main_, "Label1", "frmadddic")) Label1->setText(*t);
    if (auto t = uiText(main_, "txtTitle", "frmadddic")) txtTitle->setText(*t);
    if (auto t = uiText(main_, "cmdGo", "frmadddic")) cmdGo->setText(*t);
    // The button is called Command1 here, but its text has the key cmdCancel.
    if (auto t = uiText(main_, "cmdCancel", "frmadddic")) Command1->setText(*t);
    // Without this text the filter passed to the file dialog keeps the value it had.
    if (auto t = uiText(main_, "Mask", "frmAddDic")) cdlFilter = *t;
}

// The box gets the dialog's file name also on Cancel: the name chosen earlier, or "".
void frmAddDic::Browse() {
    if (const std::optional<QString> chosen = main_.services().fileDialogs->openFile(this, {QString(), cdlFilter, QString()})) {
        cdlFileName = *chosen;
    }
    // Example: a.txt is chosen, the box is then edited by hand, and a second Browse is cancelled:
    // cdlFileName is still a.txt, and that replaces the typed text.
    txtFiNa->setText(cdlFileName);
    txtFiNa->setCursorPosition(0);
}

// The address is worked out from the settings at each click and is not kept.
void frmAddDic::OpenCatalogue() { main_.services().shell->openUrl(diccatalogue::CatalogueAddress(main_.settings())); }

// The path is stored as typed, whether or not a file is there.
void frmAddDic::Install() {
    // An Outcome holds a failure when the entry was refused and is empty on success. The window
    // stays open after a refusal, so the user can correct the boxes and try again.
    if (const diclist::Outcome refused = diclist::AppendDic(main_.settings(), dicCount, txtFiNa->text(), txtTitle->text())) {
        main_.services().messages->inform(this, refused->description, ui::MsgIcon::Warning);
        return;
    }
    accept();
}
