#include "keyer/inputs/KeyInputDialog.h"

#include "keyer/inputs/KeyInputs.h"
#include "platform/ui/DialogLook.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/WindowHost.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QVBoxLayout>

namespace keyer {
namespace {

const QString Section = QStringLiteral("frmKeyInput");

QComboBox* lineBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItem(QStringLiteral("—"), int(ModemLine::None));
    box->addItem(QStringLiteral("CTS"), int(ModemLine::Cts));
    box->addItem(QStringLiteral("DSR"), int(ModemLine::Dsr));
    box->addItem(QStringLiteral("DCD"), int(ModemLine::Dcd));
    return box;
}

QSpinBox* noteBox(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 127);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

QComboBox* editableList(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(items);
    box->setMinimumContentsLength(16);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QStringList serialPorts() {
    QStringList ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) ports << port.systemLocation();
    return ports;
}

}  // namespace

KeyInputDialog::KeyInputDialog(ui::WindowHost& host, KeyInputs& inputs) : QDialog(host.window()), host_(host) {
    setObjectName(Section);
    setWindowFlags(ui::dialogWindowFlags());
    setWindowTitle(QStringLiteral("Key Input"));
    setFont(ui::dialogFont(8.25));
    ui::addHelpKey(this, host, QStringLiteral("key.html#inputs"));

    auto* serial = new QGroupBox(QStringLiteral("Serial port"), this);
    serial->setObjectName(QStringLiteral("fraSerial"));
    cboPort = editableList(serial, "cboPort", serialPorts());
    cboKeyLine = lineBox(serial, "cboKeyLine");
    cboDotLine = lineBox(serial, "cboDotLine");
    cboDashLine = lineBox(serial, "cboDashLine");
    lblPort = label(serial, "lblPort", "&Port:", cboPort);
    lblKeyLine = label(serial, "lblKeyLine", "&Straight key:", cboKeyLine);
    lblDotLine = label(serial, "lblDotLine", "&Dot paddle:", cboDotLine);
    lblDashLine = label(serial, "lblDashLine", "D&ash paddle:", cboDashLine);
    auto* serialGrid = new QGridLayout(serial);
    int row = 0;
    for (auto [caption, box] : {std::pair<QLabel*, QWidget*>{lblPort, cboPort}, {lblKeyLine, cboKeyLine},
                                {lblDotLine, cboDotLine}, {lblDashLine, cboDashLine}}) {
        serialGrid->addWidget(caption, row, 0);
        serialGrid->addWidget(box, row++, 1);
    }

    auto* midi = new QGroupBox(QStringLiteral("MIDI"), this);
    midi->setObjectName(QStringLiteral("fraMidi"));
    cboMidiSource = editableList(midi, "cboMidiSource", inputs.midiSources());
    spnKeyNote = noteBox(midi, "spnKeyNote");
    spnDotNote = noteBox(midi, "spnDotNote");
    spnDashNote = noteBox(midi, "spnDashNote");
    lblMidiSource = label(midi, "lblMidiSource", "So&urce:", cboMidiSource);
    lblKeyNote = label(midi, "lblKeyNote", "Straight &key note:", spnKeyNote);
    lblDotNote = label(midi, "lblDotNote", "Do&t paddle note:", spnDotNote);
    lblDashNote = label(midi, "lblDashNote", "Dash paddle &note:", spnDashNote);
    auto* midiGrid = new QGridLayout(midi);
    row = 0;
    for (auto [caption, box] : {std::pair<QLabel*, QWidget*>{lblMidiSource, cboMidiSource}, {lblKeyNote, spnKeyNote},
                                {lblDotNote, spnDotNote}, {lblDashNote, spnDashNote}}) {
        midiGrid->addWidget(caption, row, 0);
        midiGrid->addWidget(box, row++, 1);
    }

    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(serial);
    layout->addWidget(midi);
    layout->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &KeyInputDialog::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    translate();
    stored_ = KeyInputSettings::read(host_.settings());
    display(stored_);
    setFixedSize(sizeHint());
}

std::optional<QString> KeyInputDialog::text(const char* key) {
    std::optional<QString> found = host_.uiText(QString::fromLatin1(key), Section);
    if (found && found->isEmpty()) return std::nullopt;
    return found;
}

void KeyInputDialog::translate() {
    if (const auto title = text("Title")) setWindowTitle(*title);
    for (QGroupBox* frame : findChildren<QGroupBox*>()) {
        if (const auto caption = text(frame->objectName().toLatin1().constData())) frame->setTitle(*caption);
    }
    for (QLabel* caption : findChildren<QLabel*>()) {
        if (const auto translated = text(caption->objectName().toLatin1().constData())) caption->setText(*translated);
    }
    for (QPushButton* button : {cmdOk, cmdCancel}) {
        if (const auto translated = text(button->objectName().toLatin1().constData())) button->setText(*translated);
    }
    if (const auto none = text("NoLine")) {
        for (QComboBox* box : {cboKeyLine, cboDotLine, cboDashLine}) box->setItemText(0, *none);
    }
}

void KeyInputDialog::display(const KeyInputSettings& settings) {
    cboPort->setCurrentText(settings.serialPort);
    cboKeyLine->setCurrentIndex(cboKeyLine->findData(int(settings.serial.straightKey)));
    cboDotLine->setCurrentIndex(cboDotLine->findData(int(settings.serial.dotPaddle)));
    cboDashLine->setCurrentIndex(cboDashLine->findData(int(settings.serial.dashPaddle)));
    cboMidiSource->setCurrentText(settings.midiSource);
    spnKeyNote->setValue(settings.midi.straightKeyNote);
    spnDotNote->setValue(settings.midi.dotPaddleNote);
    spnDashNote->setValue(settings.midi.dashPaddleNote);
}

KeyInputSettings KeyInputDialog::shownSettings() const {
    KeyInputSettings s = stored_;
    s.serialPort = cboPort->currentText().trimmed();
    s.serial.straightKey = ModemLine(cboKeyLine->currentData().toInt());
    s.serial.dotPaddle = ModemLine(cboDotLine->currentData().toInt());
    s.serial.dashPaddle = ModemLine(cboDashLine->currentData().toInt());
    s.midiSource = cboMidiSource->currentText().trimmed();
    s.midi.straightKeyNote = spnKeyNote->value();
    s.midi.dotPaddleNote = spnDotNote->value();
    s.midi.dashPaddleNote = spnDashNote->value();
    return s;
}

void KeyInputDialog::okClicked() {
    SettingsStore& store = host_.settings();
    if (!shownSettings().write(store)) {
        host_.services().messages->inform(this, ui::settingsProblemText(host_, store.problem()), ui::MsgIcon::Critical);
        return;
    }
    accept();
}

}  // namespace keyer
