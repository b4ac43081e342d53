#include "practice/ConditionsDialog.h"

#include "platform/settings/SettingsStore.h"
#include "platform/ui/DialogSize.h"
#include "platform/ui/Services.h"
#include "platform/ui/WindowHost.h"
#include "practice/LatinMorse.h"
#include "practice/QsoPractice.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

using Air = sound::AirConditions;

QSpinBox* spinBox(QWidget* parent, const char* name, int low, int high, int step = 1) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setSingleStep(step);
    return box;
}

QGroupBox* group(QWidget* parent, const char* name) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setCheckable(true);
    return box;
}

// A caption for `field` in `form`, named for the language file.
void row(QFormLayout* form, QWidget* parent, const char* name, QWidget* field) {
    auto* caption = new QLabel(parent);
    caption->setObjectName(QString::fromLatin1(name));
    caption->setBuddy(field);
    form->addRow(caption, field);
}

}  // namespace

ConditionsDialog::ConditionsDialog(ui::WindowHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(Section);
    build();
    translate();
    setFixedSize(sizeHint().boundedTo(ui::roomForDialogs(this)));
}

void ConditionsDialog::build() {
    grpNoise = group(this, "grpNoise");
    spnSNR = spinBox(grpNoise, "spnSNR", int(Air::MinSnrDb), int(Air::MaxSnrDb));
    spnBandwidth = spinBox(grpNoise, "spnBandwidth", Air::MinBandwidthHz, Air::MaxBandwidthHz, 50);
    grpFading = group(this, "grpFading");
    spnFadeDepth = spinBox(grpFading, "spnFadeDepth", int(Air::MinFadeDepthDb), int(Air::MaxFadeDepthDb));
    spnFadeRate = new QDoubleSpinBox(grpFading);
    spnFadeRate->setObjectName(QStringLiteral("spnFadeRate"));
    spnFadeRate->setDecimals(2);
    spnFadeRate->setRange(Air::MinFadeRateHz, Air::MaxFadeRateHz);
    spnFadeRate->setSingleStep(0.05);
    grpQRM = group(this, "grpQRM");
    spnQRMPitch = spinBox(grpQRM, "spnQRMPitch", sound::ToneSettings::MinPitch, sound::ToneSettings::MaxPitch, 10);
    spnQRMWPM = spinBox(grpQRM, "spnQRMWPM", sound::ToneSettings::MinWpm, sound::ToneSettings::MaxWpm);
    spnQRMLevel = spinBox(grpQRM, "spnQRMLevel", int(Air::MinQrmLevelDb), int(Air::MaxQrmLevelDb));
    grpFist = group(this, "grpFist");
    spnFistSpread = spinBox(grpFist, "spnFistSpread", 1, int(Air::MaxFistSpread * 100));
    spnSeed = spinBox(this, "spnSeed", 0, std::numeric_limits<int>::max());

    auto* noise = new QFormLayout(grpNoise);
    row(noise, grpNoise, "lblSNR", spnSNR);
    row(noise, grpNoise, "lblBandwidth", spnBandwidth);
    auto* fading = new QFormLayout(grpFading);
    row(fading, grpFading, "lblFadeDepth", spnFadeDepth);
    row(fading, grpFading, "lblFadeRate", spnFadeRate);
    auto* qrm = new QFormLayout(grpQRM);
    row(qrm, grpQRM, "lblQRMPitch", spnQRMPitch);
    row(qrm, grpQRM, "lblQRMWPM", spnQRMWPM);
    row(qrm, grpQRM, "lblQRMLevel", spnQRMLevel);
    auto* fist = new QFormLayout(grpFist);
    row(fist, grpFist, "lblFistSpread", spnFistSpread);
    auto* seed = new QFormLayout;
    row(seed, this, "lblSeed", spnSeed);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QDialogButtonBox::Ok);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = buttons->addButton(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(grpNoise, 0, 0);
    grid->addWidget(grpFading, 0, 1);
    grid->addWidget(grpQRM, 1, 0);
    grid->addWidget(grpFist, 1, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(seed);
    layout->addStretch(1);
    layout->addWidget(buttons);
    show(practice::PracticeConditions{});
}

QString ConditionsDialog::text(const char* key, const QString& builtIn) const {
    return ui::messageText(host_, QString::fromLatin1(key), Section, builtIn);
}

void ConditionsDialog::translate() {
    setWindowTitle(text("Title", QStringLiteral("Conditions on the Air")));
    const std::pair<QGroupBox*, const char*> groups[] = {
        {grpNoise, "&Noise"}, {grpFading, "&Fading"}, {grpQRM, "&Other station (QRM)"}, {grpFist, "Sloppy f&ist"}};
    for (const auto& [box, builtIn] : groups) box->setTitle(text(box->objectName().toLatin1().constData(), QString::fromLatin1(builtIn)));
    const std::pair<const char*, const char*> captions[] = {
        {"lblSNR", "Signal to noise:"}, {"lblBandwidth", "In a bandwidth of:"}, {"lblFadeDepth", "Depth:"},
        {"lblFadeRate", "Fades a second:"}, {"lblQRMPitch", "Pitch:"}, {"lblQRMWPM", "Speed:"},
        {"lblQRMLevel", "Level against the signal:"}, {"lblFistSpread", "Timing spread:"},
        {"lblSeed", "S&eed (0: new every run):"}};
    for (const auto& [name, builtIn] : captions) {
        if (auto* caption = findChild<QLabel*>(QString::fromLatin1(name))) caption->setText(text(name, QString::fromLatin1(builtIn)));
    }
    // The language files drop a leading blank, so the suffixes get their own here.
    const QString db = u' ' + text("DbSuffix", QStringLiteral("dB"));
    const QString hz = u' ' + text("HzSuffix", QStringLiteral("Hz"));
    for (QSpinBox* box : {spnSNR, spnFadeDepth, spnQRMLevel}) box->setSuffix(db);
    for (QSpinBox* box : {spnBandwidth, spnQRMPitch}) box->setSuffix(hz);
    spnFadeRate->setSuffix(hz);
    spnQRMWPM->setSuffix(u' ' + text("WpmSuffix", QStringLiteral("WPM")));
    spnFistSpread->setSuffix(QStringLiteral(" %"));
    cmdOK->setText(text("cmdOK", QStringLiteral("OK")));
    cmdCancel->setText(text("cmdCancel", QStringLiteral("Cancel")));
}

practice::PracticeConditions ConditionsDialog::conditions() const {
    practice::PracticeConditions c;
    c.noise = grpNoise->isChecked();
    c.snrDb = spnSNR->value();
    c.bandwidthHz = spnBandwidth->value();
    c.fading = grpFading->isChecked();
    c.fadeDepthDb = spnFadeDepth->value();
    c.fadeRateHz = spnFadeRate->value();
    c.qrm = grpQRM->isChecked();
    c.qrmPitch = spnQRMPitch->value();
    c.qrmWpm = spnQRMWPM->value();
    c.qrmLevelDb = spnQRMLevel->value();
    c.fist = grpFist->isChecked();
    c.fistPercent = spnFistSpread->value();
    c.seed = quint32(spnSeed->value());
    return c;
}

void ConditionsDialog::show(const practice::PracticeConditions& c) {
    grpNoise->setChecked(c.noise);
    spnSNR->setValue(int(std::lround(c.snrDb)));
    spnBandwidth->setValue(c.bandwidthHz);
    grpFading->setChecked(c.fading);
    spnFadeDepth->setValue(int(std::lround(c.fadeDepthDb)));
    spnFadeRate->setValue(c.fadeRateHz);
    grpQRM->setChecked(c.qrm);
    spnQRMPitch->setValue(c.qrmPitch);
    spnQRMWPM->setValue(c.qrmWpm);
    spnQRMLevel->setValue(int(std::lround(c.qrmLevelDb)));
    grpFist->setChecked(c.fist);
    spnFistSpread->setValue(c.fistPercent);
    spnSeed->setValue(int(std::min<quint32>(c.seed, quint32(std::numeric_limits<int>::max()))));
}

ConditionsButton::ConditionsButton(ui::WindowHost& host, QWidget* parent) : QPushButton(parent), host_(host) {
    setObjectName(QStringLiteral("cmdConditions"));
    connect(this, &QPushButton::clicked, this, &ConditionsButton::openDialog);
    translate();
}

void ConditionsButton::translate() {
    const practice::PracticeConditions c = practice::PracticeConditions::read(host_.settings());
    const QString caption = ui::messageText(host_, QStringLiteral("cmdConditions"), ConditionsDialog::Section,
                                            QStringLiteral("Co&nditions..."));
    setText(c.any() ? ui::messageText(host_, QStringLiteral("ConditionsOn"), ConditionsDialog::Section, QStringLiteral("%1 (on)")).arg(caption)
                    : caption);
    setAccessibleName(QString(caption).remove(u'&'));
}

void ConditionsButton::openDialog() {
    if (dialog_) return;
    auto* dialog = new ConditionsDialog(host_, window());
    dialog_ = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show(practice::PracticeConditions::read(host_.settings()));
    connect(dialog, &QDialog::finished, this, [this] { dialog_ = nullptr; });
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (!dialog->conditions().write(host_.settings())) {
            const QString told = ui::messageText(host_, QStringLiteral("CannotStore"), ConditionsDialog::Section,
                                                 QStringLiteral("The conditions cannot be stored: %1"));
            host_.services().messages->inform(window(), told.arg(host_.settings().error()), ui::MsgIcon::Critical);
        }
        translate();
    });
    dialog->open();
}

sound::AirConditions ConditionsButton::forRun(quint32 runSeed) const {
    const practice::PracticeConditions c = practice::PracticeConditions::read(host_.settings());
    // Without the Latin dictionary there is no other station to hear.
    const QString otherStation =
        c.qrm ? practice::latinMorse(host_.programFolder(), practice::otherStationText(c.seed ? c.seed : runSeed)).value_or(QString())
              : QString();
    return c.forRun(runSeed, otherStation);
}
