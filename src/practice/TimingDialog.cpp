#include "practice/TimingDialog.h"

#include "platform/ui/DialogSize.h"
#include "platform/ui/FileDialogService.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WindowHost.h"
#include "platform/text/FileAccess.h"
#include "practice/PracticeAnnouncement.h"
#include "practice/TimingPicture.h"

#include <QBuffer>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString Section = QStringLiteral("frmTiming");

}  // namespace

TimingDialog* TimingDialog::showFor(ui::WindowHost& host, QWidget* owner, const QList<keyer::KeyTransition>& transitions,
                                    double heardDot, const practice::Reading& reading) {
    auto* dialog = owner->findChild<TimingDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) dialog = new TimingDialog(host, owner);
    else dialog->translate();
    dialog->setRun(transitions, heardDot, reading);
    practice::announceLines(host, dialog->lblSummary, dialog->summary());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

TimingDialog::TimingDialog(ui::WindowHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmTiming"));
    setSizeGripEnabled(true);
    ui::addHelpKey(this, host_, QStringLiteral("practice.html#timing"));
    picture = new TimingPicture(this);
    // The picture scrolls with the arrow keys and Page Up and Down.
    picture->setFocusPolicy(Qt::NoFocus);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrTiming"));
    scroll_->setWidget(picture);
    scroll_->setWidgetResizable(false);
    scroll_->setBackgroundRole(QPalette::Base);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblSummary->setFocusPolicy(Qt::StrongFocus);
    cmdExportPng = new QPushButton(this);
    cmdExportPng->setObjectName(QStringLiteral("cmdExportPng"));
    cmdExportCsv = new QPushButton(this);
    cmdExportCsv->setObjectName(QStringLiteral("cmdExportCsv"));
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExportPng);
    buttons->addWidget(cmdExportCsv);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll_, 1);
    layout->addWidget(lblSummary);
    layout->addLayout(buttons);

    connect(cmdExportPng, &QPushButton::clicked, this, &TimingDialog::exportPicture);
    connect(cmdExportCsv, &QPushButton::clicked, this, &TimingDialog::exportNumbers);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    translate();
    resize(QSize(560, 400).boundedTo(ui::roomForDialogs(this)).expandedTo(minimumSizeHint()));
}

QString TimingDialog::text(const char* key, const QString& builtIn) const {
    return ui::messageText(host_, QString::fromLatin1(key), Section, builtIn);
}

void TimingDialog::translate() {
    setWindowTitle(text("Title", QStringLiteral("Keying Timing")));
    cmdExportPng->setText(text("cmdExportPng", QStringLiteral("Save &Picture...")));
    cmdExportCsv->setText(text("cmdExportCsv", QStringLiteral("Save &Numbers...")));
    cmdClose->setText(text("cmdClose", QStringLiteral("&Close")));
    for (QWidget* shown : {static_cast<QWidget*>(picture), static_cast<QWidget*>(scroll_)}) {
        shown->setAccessibleName(text("picTiming", QStringLiteral("Timing picture")));
        shown->setAccessibleDescription(
            text("picTimingDescription", QStringLiteral("Each character keyed: its marks above, the ideal marks below")));
    }
    lblSummary->setAccessibleName(text("lblSummary", QStringLiteral("Timing figures")));
    lblSummary->setText(summary());
}

void TimingDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) translate();
    QDialog::changeEvent(event);
}

void TimingDialog::setRun(const QList<keyer::KeyTransition>& transitions, double heardDot,
                          const practice::Reading& reading) {
    const practice::MarksAndGaps run = practice::marksAndGaps(transitions);
    figures_ = practice::timingFigures(run, heardDot > 0 ? std::optional<double>(heardDot) : std::nullopt);
    idealDot_ = heardDot > 0 ? heardDot : figures_.dotMicroseconds;
    characters_ = practice::characterTimings(run, figures_, idealDot_, reading);
    picture->setRun(characters_, idealDot_);
    lblSummary->setText(summary());
    cmdExportPng->setEnabled(figures_.hasMarks);
    cmdExportCsv->setEnabled(figures_.hasMarks);
}

QString TimingDialog::percent(double variation) const {
    return QLocale().toString(static_cast<int>(std::lround(variation * 100)));
}

QString TimingDialog::summary() const {
    if (!figures_.hasMarks) return text("NothingKeyed", QStringLiteral("Nothing has been keyed yet."));
    const QLocale locale;
    auto number = [&](double value, int decimals) { return locale.toString(value, 'f', decimals); };
    auto dots = [&](const practice::Spread& s) { return s.count == 0 ? QStringLiteral("–") : number(s.mean, 1); };
    auto spread = [&](const practice::Spread& s) { return s.count == 0 ? QStringLiteral("–") : percent(s.variation); };
    QStringList lines;
    lines << text("Speed", QStringLiteral("Speed %1 WPM, weight %2 (dash to dot, ideally 3)."))
                 .arg(number(figures_.wpm, 1), figures_.weight > 0 ? number(figures_.weight, 2) : QStringLiteral("–"));
    auto ms = [&](const practice::Spread& s) { return s.count == 0 ? QStringLiteral("–") : number(s.mean / 1000, 0); };
    lines << text("Marks", QStringLiteral("Dots %1 ms (spread %2 %), dashes %3 ms (spread %4 %)."))
                 .arg(ms(figures_.dots), spread(figures_.dots), ms(figures_.dashes), spread(figures_.dashes));
    lines << text("Gaps", QStringLiteral("Gaps in dots: %1 inside letters (spread %2 %), %3 between letters (spread %4 %), "
                                         "%5 between words (spread %6 %)."))
                 .arg(dots(figures_.elementGaps), spread(figures_.elementGaps), dots(figures_.letterGaps),
                      spread(figures_.letterGaps), dots(figures_.wordGaps), spread(figures_.wordGaps));
    // Each character once, with how often it read ambiguously: "K (3), R".
    QStringList names;
    QList<int> counts;
    for (const practice::CharacterTiming& c : characters_) {
        if (!c.ambiguous) continue;
        const QString name = c.letter.isEmpty() ? c.notation : c.letter;
        const qsizetype at = names.indexOf(name);
        if (at < 0) {
            names << name;
            counts << 1;
        } else {
            ++counts[at];
        }
    }
    QStringList ambiguous;
    for (qsizetype i = 0; i < names.size(); ++i)
        ambiguous << (counts[i] == 1 ? names[i] : QStringLiteral("%1 (%2)").arg(names[i]).arg(counts[i]));
    lines << (ambiguous.isEmpty() ? text("NoneAmbiguous", QStringLiteral("No character read ambiguously."))
                                  : text("Ambiguous", QStringLiteral("Read ambiguously: %1")).arg(ambiguous.join(QStringLiteral(", "))));
    return lines.join(u'\n');
}

bool TimingDialog::save(const char* titleKey, const QString& title, const QString& filter, const QString& suffix,
                        const QByteArray& bytes) {
    const std::optional<QString> chosen =
        host_.services().fileDialogs->saveFile(this, {text(titleKey, title), filter, QStringLiteral("timing") + suffix});
    if (!chosen || chosen->isEmpty()) return false;
    if (const text::FileProblem problem = text::writeAtomically(*chosen, bytes)) {
        host_.services().messages->inform(
            this, text("CannotSave", QStringLiteral("The file cannot be saved: %1")).arg(problem.message()), ui::MsgIcon::Critical);
        return false;
    }
    return true;
}

bool TimingDialog::exportPicture() {
    if (!figures_.hasMarks) return false;
    picture->resize(picture->sizeHint());
    const QImage image = picture->grab().toImage();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return save("ExportPngTitle", QStringLiteral("Save the Timing Picture"),
                text("PngFilter", QStringLiteral("PNG picture")) + QStringLiteral("|*.png"), QStringLiteral(".png"), bytes);
}

bool TimingDialog::exportNumbers() {
    if (!figures_.hasMarks) return false;
    return save("ExportCsvTitle", QStringLiteral("Save the Timing Numbers"),
                text("CsvFilter", QStringLiteral("Numbers (CSV)")) + QStringLiteral("|*.csv"), QStringLiteral(".csv"),
                practice::timingCsv(characters_, figures_, idealDot_).toUtf8());
}
