#include "platform/ui/DialogLook.h"
#include "localization/LanguageDialog.h"

#include "documents/DocumentFiles.h"
#include "localization/LanguageCode.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/HelpKey.h"

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QComboBox>
#include <QPushButton>

namespace {

const QString NotInstalledText =
    QStringLiteral("The requested UI language is not installed. Please enter a valid name or install that UI "
                   "language file.\n\nУказанный Вами язык интерфейса не установлен. Введите другое (правильное) "
                   "название языка или установите нужный язык.");

}  // namespace

LanguageDialog::LanguageDialog(ui::WindowHost& host, Mode mode, QWidget* parent)
    : QDialog(parent ? parent : host.window()), host_(host), mode_(mode) {
    ui::addHelpKey(this, host, QStringLiteral("language.html"));
    setObjectName(QStringLiteral("frmSetts"));
    setWindowTitle(QStringLiteral("Language selection"));
    setWindowFlags(ui::dialogWindowFlags());

    lblLang = new QLabel(QStringLiteral("User interface (UI) language name:"), this);
    lblLang->setObjectName(QStringLiteral("lblLang"));
    txtLang = new QComboBox(this);
    txtLang->setObjectName(QStringLiteral("txtLang"));
    txtLang->setEditable(true);
    txtLang->setInsertPolicy(QComboBox::NoInsert);
    txtLang->addItems(localization::installedLanguages(host.programFolder()));
    lblLang->setBuddy(txtLang);
    lblLangNote = new QLabel(QStringLiteral("Ask your language file provider for the language name"), this);
    lblLangNote->setObjectName(QStringLiteral("lblLangNote"));
    lblLangNote->setWordWrap(true);
    QFont note = lblLangNote->font();
    note.setItalic(true);
    note.setPointSizeF(note.pointSizeF() * 0.85);
    lblLangNote->setFont(note);
    cmdOk = new QPushButton(QStringLiteral("&Save"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(txtLang);
    codeRow->addWidget(lblLangNote, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdOk);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblLang);
    layout->addLayout(codeRow);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOk, &QPushButton::clicked, this, &LanguageDialog::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int LanguageDialog::exec() {
    load();
    return QDialog::exec();
}

void LanguageDialog::load() {
    txtLang->setCurrentText(host_.settings().read(keys::section::Settings, keys::UIlanguage, keys::DefaultLanguage));
    if (selectionMode()) {
        cmdCancel->setEnabled(false);
        host_.services().messages->inform(
            this, QStringLiteral("Please enter your language's name in the 2 symbol format (samples: ru, en, de, fr, sp, cz)."),
            ui::MsgIcon::Information);
    }
}

void LanguageDialog::save() {
    const QString code = txtLang->currentText();
    ui::MessageService& messages = *host_.services().messages;
    const QString file = QDir(host_.programFolder()).filePath(code + QStringLiteral(".ini"));
    if (!localization::isSafeLanguageCode(code) || !documents::isFile(file)) {
        messages.inform(this, NotInstalledText, ui::MsgIcon::Critical, QStringLiteral("Error"));
        return;
    }
    if (!host_.settings().write(keys::section::Settings, keys::UIlanguage, code)) {
        messages.inform(this, ui::settingsProblemText(host_, host_.settings().problem()), ui::MsgIcon::Critical, QStringLiteral("Error"));
        return;
    }
    host_.languageChanged();
    languageSaved = true;
    accept();
}

void LanguageDialog::done(int result) {
    if (!languageSaved && selectionMode()) return;
    QDialog::done(result);
}
