#include "soundsettings/SoundSettingsDialog.h"

#include "platform/ui/DialogLook.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/FileMessages.h"
#include "platform/ui/WindowHost.h"
#include "sound/MorseTiming.h"
#include "sound/listen/AudioInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Serves both as the dialog's object name and as the section its translated texts are looked up
// in.
const QString Section = QStringLiteral("frmSound");

using sound::ToneSettings;

// The Farnsworth box's lowest value stands for "none"; the speeds above it are those below
// the character speed (a Farnsworth speed is slower than the characters).
constexpr int NoFarnsworth = ToneSettings::MinFarnsworthWpm - 1;

QSpinBox* spinBox(QWidget* parent, const char* name, int low, int high, int step = 1) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setAccelerated(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// The buddy makes the caption's & shortcut move the focus to the box it belongs to.
QLabel* label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// Rounds, because a plain cast would lose a step: 0.29 * 100 is slightly below 29 in floating
// point and would show 28.
int percent(double fraction) { return int(std::lround(fraction * 100)); }

}  // namespace

SoundSettingsDialog::SoundSettingsDialog(ui::WindowHost& host) : QDialog(host.window()), host_(host) {
    setObjectName(Section);
    setWindowFlags(ui::dialogWindowFlags());
    setWindowTitle(QStringLiteral("Sound Options"));
    setFont(ui::dialogFont(8.25));
    ui::addHelpKey(this, host, QStringLiteral("sound.html#options"));

    fraPlay = new QGroupBox(QStringLiteral("Playing and export"), this);
    fraPlay->setObjectName(QStringLiteral("fraPlay"));
    spnPitch = spinBox(fraPlay, "spnPitch", ToneSettings::MinPitch, ToneSettings::MaxPitch, 10);
    spnWPM = spinBox(fraPlay, "spnWPM", ToneSettings::MinWpm, ToneSettings::MaxWpm);
    spnFarnsworth = spinBox(fraPlay, "spnFarnsworth", NoFarnsworth, ToneSettings::MaxWpm - 1);
    spnWordSpace = spinBox(fraPlay, "spnWordSpace", 0, ToneSettings::MaxExtraWordSpace);
    spnVolume = spinBox(fraPlay, "spnVolume", 0, 100, 5);
    spnRise = spinBox(fraPlay, "spnRise", int(ToneSettings::MinRiseMs), int(ToneSettings::MaxRiseMs));
    lblPitch = label(fraPlay, "lblPitch", QStringLiteral("&Pitch:"), spnPitch);
    lblWPM = label(fraPlay, "lblWPM", QStringLiteral("&Speed:"), spnWPM);
    lblFarnsworth = label(fraPlay, "lblFarnsworth", QStringLiteral("&Farnsworth speed:"), spnFarnsworth);
    lblWordSpace = label(fraPlay, "lblWordSpace", QStringLiteral("&Extra word space:"), spnWordSpace);
    lblVolume = label(fraPlay, "lblVolume", QStringLiteral("&Volume:"), spnVolume);
    lblRise = label(fraPlay, "lblRise", QStringLiteral("&Rise and fall:"), spnRise);
    auto* playGrid = new QGridLayout(fraPlay);
    int row = 0;
    for (auto [caption, box] : {std::pair{lblPitch, spnPitch}, {lblWPM, spnWPM}, {lblFarnsworth, spnFarnsworth},
                                {lblWordSpace, spnWordSpace}, {lblVolume, spnVolume}, {lblRise, spnRise}}) {
        playGrid->addWidget(caption, row, 0);
        playGrid->addWidget(box, row++, 1);
    }
    playGrid->setColumnStretch(0, 1);

    fraSidetone = new QGroupBox(QStringLiteral("Sidetone of the manual key"), this);
    fraSidetone->setObjectName(QStringLiteral("fraSidetone"));
    chkSidetone = new QCheckBox(QStringLiteral("&Tone while the key is down"), fraSidetone);
    chkSidetone->setObjectName(QStringLiteral("chkSidetone"));
    spnSidetonePitch = spinBox(fraSidetone, "spnSidetonePitch", ToneSettings::MinPitch, ToneSettings::MaxPitch, 10);
    spnSidetoneVolume = spinBox(fraSidetone, "spnSidetoneVolume", 0, 100, 5);
    lblSidetonePitch = label(fraSidetone, "lblSidetonePitch", QStringLiteral("P&itch:"), spnSidetonePitch);
    lblSidetoneVolume = label(fraSidetone, "lblSidetoneVolume", QStringLiteral("Vo&lume:"), spnSidetoneVolume);
    auto* sidetoneGrid = new QGridLayout(fraSidetone);
    sidetoneGrid->addWidget(chkSidetone, 0, 0, 1, 2);
    sidetoneGrid->addWidget(lblSidetonePitch, 1, 0);
    sidetoneGrid->addWidget(spnSidetonePitch, 1, 1);
    sidetoneGrid->addWidget(lblSidetoneVolume, 2, 0);
    sidetoneGrid->addWidget(spnSidetoneVolume, 2, 1);
    lblSidetoneProblem = new QLabel(fraSidetone);
    lblSidetoneProblem->setObjectName(QStringLiteral("lblSidetoneProblem"));
    lblSidetoneProblem->setWordWrap(true);
    lblSidetoneProblem->hide();
    sidetoneGrid->addWidget(lblSidetoneProblem, 3, 0, 1, 2);
    sidetoneGrid->setColumnStretch(0, 1);

    fraOutput = new QGroupBox(QStringLiteral("Output"), this);
    fraOutput->setObjectName(QStringLiteral("fraOutput"));
    spnLeadIn = spinBox(fraOutput, "spnLeadIn", 0, sound::SoundSettings::MaxLeadInMs, sound::SoundSettings::LeadInStepMs);
    lblLeadIn = label(fraOutput, "lblLeadIn", QStringLiteral("Silence &before the sound:"), spnLeadIn);
    auto* outputGrid = new QGridLayout(fraOutput);
    outputGrid->addWidget(lblLeadIn, 0, 0);
    outputGrid->addWidget(spnLeadIn, 0, 1);
    outputGrid->setColumnStretch(0, 1);

    fraListen = new QGroupBox(QStringLiteral("Listening"), this);
    fraListen->setObjectName(QStringLiteral("fraListen"));
    cboInputDevice = new QComboBox(fraListen);
    cboInputDevice->setObjectName(QStringLiteral("cboInputDevice"));
    cboInputDevice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboInputDevice->setMinimumContentsLength(16);
    lblInputDevice = label(fraListen, "lblInputDevice", QStringLiteral("I&nput:"), cboInputDevice);
    auto* listenGrid = new QGridLayout(fraListen);
    listenGrid->addWidget(lblInputDevice, 0, 0);
    listenGrid->addWidget(cboInputDevice, 0, 1);
    listenGrid->setColumnStretch(1, 1);

    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // Playing beside the key's tone, the listening under both, so that the dialog fits a small
    // screen.
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    columns->addWidget(fraPlay, 0, Qt::AlignTop);
    columns->addWidget(fraSidetone, 0, Qt::AlignTop);
    layout->addLayout(columns);
    auto* devices = new QHBoxLayout;
    devices->addWidget(fraOutput);
    devices->addWidget(fraListen, 1);
    layout->addLayout(devices);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(spnWPM, &QSpinBox::valueChanged, this, &SoundSettingsDialog::speedChanged);
    connect(chkSidetone, &QCheckBox::toggled, this, &SoundSettingsDialog::sidetoneToggled);
    connect(cmdOk, &QPushButton::clicked, this, &SoundSettingsDialog::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    translate();
    display(sound::SoundSettings::read(host_.settings()));
    listInputs(listen::storedInputDevice(host_.settings()));
    // The boxes of both groups line up: one width, that of the widest.
    const QList<QSpinBox*> boxes = findChildren<QSpinBox*>();
    int width = 0;
    for (const QSpinBox* box : boxes) width = std::max(width, box->sizeHint().width());
    for (QSpinBox* box : boxes) box->setFixedWidth(width);
    setFixedSize(sizeHint());
}

// An empty text counts as missing, so callers have one case to test and no caption is blanked by
// an empty entry.
std::optional<QString> SoundSettingsDialog::text(const char* key) {
    std::optional<QString> found = host_.uiText(QString::fromLatin1(key), Section);
    if (found && found->isEmpty()) return std::nullopt;
    return found;
}

// A text the language file does not have leaves the English caption.
void SoundSettingsDialog::translate() {
    if (const auto title = text("Title")) setWindowTitle(*title);
    const std::pair<QGroupBox*, const char*> frames[] = {
        {fraPlay, "fraPlay"}, {fraSidetone, "fraSidetone"}, {fraOutput, "fraOutput"}, {fraListen, "fraListen"}};
    for (const auto& [frame, key] : frames) {
        if (const auto caption = text(key)) frame->setTitle(*caption);
    }
    const std::pair<QLabel*, const char*> labels[] = {
        {lblPitch, "lblPitch"}, {lblWPM, "lblWPM"},   {lblFarnsworth, "lblFarnsworth"}, {lblWordSpace, "lblWordSpace"},
        {lblVolume, "lblVolume"}, {lblRise, "lblRise"}, {lblSidetonePitch, "lblSidetonePitch"},
        {lblSidetoneVolume, "lblSidetoneVolume"}, {lblLeadIn, "lblLeadIn"}, {lblInputDevice, "lblInputDevice"},
    };
    for (const auto& [caption, key] : labels) {
        if (const auto translated = text(key)) caption->setText(*translated);
    }
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {chkSidetone, "chkSidetone"}, {cmdOk, "cmdOk"}, {cmdCancel, "cmdCancel"}};
    for (const auto& [button, key] : buttons) {
        if (const auto translated = text(key)) button->setText(*translated);
    }
    const QString hertz = u' ' + text("Hz").value_or(QStringLiteral("Hz"));
    const QString wpm = u' ' + text("wpm").value_or(QStringLiteral("wpm"));
    const QString ms = u' ' + text("ms").value_or(QStringLiteral("ms"));
    spnPitch->setSuffix(hertz);
    spnSidetonePitch->setSuffix(hertz);
    spnWPM->setSuffix(wpm);
    spnFarnsworth->setSuffix(wpm);
    spnFarnsworth->setSpecialValueText(text("Off").value_or(QStringLiteral("Off")));
    spnWordSpace->setSuffix(u' ' + text("dots").value_or(QStringLiteral("dots")));
    spnRise->setSuffix(ms);
    spnLeadIn->setSuffix(ms);
    spnVolume->setSuffix(QStringLiteral(" %"));
    spnSidetoneVolume->setSuffix(QStringLiteral(" %"));
}

void SoundSettingsDialog::display(const sound::SoundSettings& stored) {
    const sound::SoundSettings s = stored.clamped();
    spnPitch->setValue(s.pitch);
    spnWPM->setValue(s.wpm);
    speedChanged();
    spnFarnsworth->setValue(s.farnsworthWpm > 0 && s.farnsworthWpm < s.wpm ? s.farnsworthWpm : NoFarnsworth);
    spnWordSpace->setValue(s.extraWordSpace);
    spnVolume->setValue(percent(s.volume));
    spnRise->setValue(int(std::lround(s.riseMs)));
    chkSidetone->setChecked(s.sidetone);
    sidetoneToggled(s.sidetone);
    spnSidetonePitch->setValue(s.sidetonePitch);
    spnSidetoneVolume->setValue(percent(s.sidetoneVolume));
    spnLeadIn->setValue(s.leadInMs);
}

// The system's default first, then the inputs there are now; a stored input that is not
// there now is kept (and shown so), so that OK does not change it unasked.
void SoundSettingsDialog::listInputs(const QByteArray& stored) {
    cboInputDevice->clear();
    cboInputDevice->addItem(text("DefaultInput").value_or(QStringLiteral("The system's default input")), QByteArray());
    bool listed = stored.isEmpty();
    for (const listen::InputDevice& device : listen::inputDevices()) {
        cboInputDevice->addItem(device.description, device.id);
        listed = listed || device.id == stored;
    }
    if (!listed) {
        cboInputDevice->addItem(text("InputNotConnected").value_or(QStringLiteral("$ (not connected)")).replace(u'$', QString::fromUtf8(stored)),
                                stored);
    }
    cboInputDevice->setCurrentIndex(std::max(0, cboInputDevice->findData(stored)));
}

// Farnsworth spacing slows the words below the character speed: the box offers only the
// speeds below it (a value above it is brought down by the box itself).
void SoundSettingsDialog::speedChanged() {
    // A speed of 20 allows at most 19. At the slowest speed the maximum equals NoFarnsworth and
    // Off is the only choice. A value that was brought down does not come back when the speed is
    // raised again.
    spnFarnsworth->setMaximum(std::max(NoFarnsworth, spnWPM->value() - 1));
}

void SoundSettingsDialog::showSidetoneProblem(const QString& problem) {
    lblSidetoneProblem->setText(problem);
    lblSidetoneProblem->setVisible(!problem.isEmpty());
}

// The sidetone's pitch and volume are for a sidetone that is on.
void SoundSettingsDialog::sidetoneToggled(bool on) {
    // The captions are included, so they are greyed together with their boxes.
    const QList<QWidget*> controls = {lblSidetonePitch, spnSidetonePitch, lblSidetoneVolume, spnSidetoneVolume};
    for (QWidget* control : controls) control->setEnabled(on);
}

sound::SoundSettings SoundSettingsDialog::shownSettings() const {
    sound::SoundSettings s;
    s.pitch = spnPitch->value();
    s.wpm = spnWPM->value();
    s.farnsworthWpm = spnFarnsworth->value() == NoFarnsworth ? 0 : spnFarnsworth->value();
    s.extraWordSpace = spnWordSpace->value();
    s.volume = spnVolume->value() / 100.0;
    s.riseMs = spnRise->value();
    s.sidetone = chkSidetone->isChecked();
    s.sidetonePitch = spnSidetonePitch->value();
    s.sidetoneVolume = spnSidetoneVolume->value() / 100.0;
    s.leadInMs = spnLeadIn->value();
    return s;
}

void SoundSettingsDialog::okClicked() {
    SettingsStore& store = host_.settings();
    if (!shownSettings().write(store) || !listen::storeInputDevice(store, cboInputDevice->currentData().toByteArray())) {
        host_.services().messages->inform(this, ui::settingsProblemText(host_, store.problem()), ui::MsgIcon::Critical);
        return;
    }
    accept();
}
