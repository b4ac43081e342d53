#include "keyer/inputs/KeyingOutDialog.h"

#include "platform/ui/DialogLook.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/WindowHost.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QVBoxLayout>

namespace keyer {
namespace {

const QString Section = QStringLiteral("frmKeyOut");

QLabel* label(QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

QSpinBox* msBox(QWidget* parent, const char* name, int most) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, most);
    box->setSingleStep(10);
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace

KeyingOutDialog::KeyingOutDialog(ui::WindowHost& host) : QDialog(host.window()), host_(host) {
    setObjectName(Section);
    setWindowFlags(ui::dialogWindowFlags());
    setWindowTitle(QStringLiteral("Transmitter Keying"));
    setFont(ui::dialogFont(8.25));
    ui::addHelpKey(this, host, QStringLiteral("key.html#keyout"));

    cboPort = new QComboBox(this);
    cboPort->setObjectName(QStringLiteral("cboPort"));
    cboPort->setEditable(true);
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) cboPort->addItem(port.systemLocation());
    cboPort->setMinimumContentsLength(16);
    cboKeyLine = new QComboBox(this);
    cboKeyLine->setObjectName(QStringLiteral("cboKeyLine"));
    cboKeyLine->addItem(QStringLiteral("DTR"), int(OutputLine::Dtr));
    cboKeyLine->addItem(QStringLiteral("RTS"), int(OutputLine::Rts));
    cboPttLine = new QComboBox(this);
    cboPttLine->setObjectName(QStringLiteral("cboPttLine"));
    cboPttLine->addItem(QStringLiteral("none"), int(OutputLine::None));
    cboPttLine->addItem(QStringLiteral("DTR"), int(OutputLine::Dtr));
    cboPttLine->addItem(QStringLiteral("RTS"), int(OutputLine::Rts));
    spnLead = msBox(this, "spnLead", KeyingOutSettings::MaxLeadMs);
    spnTail = msBox(this, "spnTail", KeyingOutSettings::MaxTailMs);
    lblPort = label(this, "lblPort", "&Port:", cboPort);
    lblKeyLine = label(this, "lblKeyLine", "&Key line:", cboKeyLine);
    lblPttLine = label(this, "lblPttLine", "P&ush-to-talk line:", cboPttLine);
    lblLead = label(this, "lblLead", "&Lead time:", spnLead);
    lblTail = label(this, "lblTail", "&Tail:", spnTail);

    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    int row = 0;
    for (auto [caption, box] : {std::pair<QLabel*, QWidget*>{lblPort, cboPort}, {lblKeyLine, cboKeyLine},
                                {lblPttLine, cboPttLine}, {lblLead, spnLead}, {lblTail, spnTail}}) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row++, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &KeyingOutDialog::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    translate();
    stored_ = KeyingOutSettings::read(host_.settings());
    cboPort->setCurrentText(stored_.port);
    cboKeyLine->setCurrentIndex(cboKeyLine->findData(int(stored_.keyLine)));
    cboPttLine->setCurrentIndex(cboPttLine->findData(int(stored_.pttLine)));
    spnLead->setValue(stored_.leadMs);
    spnTail->setValue(stored_.tailMs);
    setFixedSize(sizeHint());
}

std::optional<QString> KeyingOutDialog::text(const char* key) {
    std::optional<QString> found = host_.uiText(QString::fromLatin1(key), Section);
    if (found && found->isEmpty()) return std::nullopt;
    return found;
}

void KeyingOutDialog::translate() {
    if (const auto title = text("Title")) setWindowTitle(*title);
    for (QLabel* caption : findChildren<QLabel*>()) {
        if (const auto translated = text(caption->objectName().toLatin1().constData())) caption->setText(*translated);
    }
    for (QPushButton* button : {cmdOk, cmdCancel}) {
        if (const auto translated = text(button->objectName().toLatin1().constData())) button->setText(*translated);
    }
    if (const auto none = text("NoLine")) cboPttLine->setItemText(0, *none);
    const QString ms = u' ' + text("ms").value_or(QStringLiteral("ms"));
    spnLead->setSuffix(ms);
    spnTail->setSuffix(ms);
}

// The push-to-talk line is never the key line.
KeyingOutSettings KeyingOutDialog::shownSettings() const {
    KeyingOutSettings s = stored_;
    s.port = cboPort->currentText().trimmed();
    s.keyLine = OutputLine(cboKeyLine->currentData().toInt());
    s.pttLine = OutputLine(cboPttLine->currentData().toInt());
    if (s.pttLine == s.keyLine) s.pttLine = OutputLine::None;
    s.leadMs = spnLead->value();
    s.tailMs = spnTail->value();
    return s;
}

void KeyingOutDialog::okClicked() {
    SettingsStore& store = host_.settings();
    if (!shownSettings().write(store)) {
        host_.services().messages->inform(this, ui::settingsProblemText(host_, store.problem()), ui::MsgIcon::Critical);
        return;
    }
    accept();
}

}  // namespace keyer
