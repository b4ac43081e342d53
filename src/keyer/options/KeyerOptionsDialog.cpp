#include "keyer/options/KeyerOptionsDialog.h"

#include "keyer/IambicPaddles.h"
#include "platform/ui/DialogLook.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/WindowHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("frmKeyer");

using keyer::IambicMode;

// The modes in the order the list shows them, with their texts' keys and English captions.
struct ModeEntry {
    IambicMode mode;
    const char* key;
    const char* caption;
};
constexpr ModeEntry Modes[] = {
    {IambicMode::A, "ModeA", "Iambic A"},
    {IambicMode::B, "ModeB", "Iambic B"},
    {IambicMode::Ultimatic, "ModeUltimatic", "Ultimatic"},
    {IambicMode::SingleLever, "ModeSingleLever", "Single lever"},
    {IambicMode::Bug, "ModeBug", "Bug (automatic dots, dashes by hand)"},
};

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

KeyerOptionsDialog::KeyerOptionsDialog(ui::WindowHost& host) : QDialog(host.window()), host_(host) {
    setObjectName(Section);
    setWindowFlags(ui::dialogWindowFlags());
    setWindowTitle(QStringLiteral("Keyer Options"));
    setFont(ui::dialogFont(8.25));
    ui::addHelpKey(this, host, QStringLiteral("key.html#options"));

    cboMode = new QComboBox(this);
    cboMode->setObjectName(QStringLiteral("cboMode"));
    for (const ModeEntry& entry : Modes) cboMode->addItem(QString::fromLatin1(entry.caption), int(entry.mode));
    lblMode = new QLabel(QStringLiteral("Paddle &mode:"), this);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    lblMode->setBuddy(cboMode);
    chkDotMemory = checkBox(this, "chkDotMemory", "&Dot memory");
    chkDashMemory = checkBox(this, "chkDashMemory", "D&ash memory");
    chkTypeahead = checkBox(this, "chkTypeahead", "&Typeahead: keep a paddle tapped between elements");
    chkSwapPaddles = checkBox(this, "chkSwapPaddles", "&Swap paddles (left dashes, right dots)");
    spnWeight = new QSpinBox(this);
    spnWeight->setObjectName(QStringLiteral("spnWeight"));
    spnWeight->setRange(keyer::IambicPaddles::LightestWeight, keyer::IambicPaddles::HeaviestWeight);
    spnWeight->setSuffix(QStringLiteral(" %"));
    spnWeight->setAlignment(Qt::AlignRight);
    lblWeight = new QLabel(QStringLiteral("&Weight:"), this);
    lblWeight->setObjectName(QStringLiteral("lblWeight"));
    lblWeight->setBuddy(spnWeight);

    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(lblMode, 0, 0);
    grid->addWidget(cboMode, 0, 1);
    int row = 1;
    for (QCheckBox* box : {chkDotMemory, chkDashMemory, chkTypeahead, chkSwapPaddles}) grid->addWidget(box, row++, 0, 1, 2);
    grid->addWidget(lblWeight, row, 0);
    grid->addWidget(spnWeight, row, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &KeyerOptionsDialog::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    translate();
    stored_ = keyer::KeyerSettings::read(host_.settings());
    display(stored_);
    setFixedSize(sizeHint());
}

std::optional<QString> KeyerOptionsDialog::text(const char* key) {
    std::optional<QString> found = host_.uiText(QString::fromLatin1(key), Section);
    if (found && found->isEmpty()) return std::nullopt;
    return found;
}

// A text the language file does not have leaves the English caption.
void KeyerOptionsDialog::translate() {
    if (const auto title = text("Title")) setWindowTitle(*title);
    for (int i = 0; i < cboMode->count(); ++i) {
        if (const auto caption = text(Modes[i].key)) cboMode->setItemText(i, *caption);
    }
    const std::pair<QLabel*, const char*> labels[] = {{lblMode, "lblMode"}, {lblWeight, "lblWeight"}};
    for (const auto& [label, key] : labels) {
        if (const auto caption = text(key)) label->setText(*caption);
    }
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {chkDotMemory, "chkDotMemory"},     {chkDashMemory, "chkDashMemory"}, {chkTypeahead, "chkTypeahead"},
        {chkSwapPaddles, "chkSwapPaddles"}, {cmdOk, "cmdOk"},                 {cmdCancel, "cmdCancel"}};
    for (const auto& [button, key] : buttons) {
        if (const auto caption = text(key)) button->setText(*caption);
    }
}

void KeyerOptionsDialog::display(const keyer::KeyerSettings& settings) {
    cboMode->setCurrentIndex(cboMode->findData(int(settings.iambicMode)));
    chkDotMemory->setChecked(settings.dotMemory);
    chkDashMemory->setChecked(settings.dashMemory);
    chkTypeahead->setChecked(settings.typeahead);
    chkSwapPaddles->setChecked(settings.paddlesSwapped);
    spnWeight->setValue(settings.weight);
}

keyer::KeyerSettings KeyerOptionsDialog::shownSettings() const {
    keyer::KeyerSettings settings = stored_;
    settings.iambicMode = IambicMode(cboMode->currentData().toInt());
    settings.dotMemory = chkDotMemory->isChecked();
    settings.dashMemory = chkDashMemory->isChecked();
    settings.typeahead = chkTypeahead->isChecked();
    settings.paddlesSwapped = chkSwapPaddles->isChecked();
    settings.weight = spnWeight->value();
    return settings;
}

void KeyerOptionsDialog::okClicked() {
    SettingsStore& store = host_.settings();
    if (!shownSettings().write(store)) {
        host_.services().messages->inform(this, ui::settingsProblemText(host_, store.problem()), ui::MsgIcon::Critical);
        return;
    }
    accept();
}
