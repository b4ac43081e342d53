#include "listening/DecoderLocksDialog.h"

#include "platform/ui/DialogLook.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/WindowHost.h"
#include "sound/listen/DecoderLockText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("frmDecoderLocks");

}  // namespace

DecoderLocksDialog::DecoderLocksDialog(ui::WindowHost& host, const recording::DecoderLocks& locks, Field focus)
    : QDialog(host.window()), host_(host), locks_(locks) {
    setObjectName(Section);
    setWindowFlags(ui::dialogWindowFlags());
    setWindowTitle(QStringLiteral("Decoder Locks"));
    setFont(ui::dialogFont(8.25));
    ui::addHelpKey(this, host, QStringLiteral("sound.html#locks"));

    txtSpeedLock = new QLineEdit(listen::speedLockText(locks), this);
    txtSpeedLock->setObjectName(QStringLiteral("txtSpeedLock"));
    txtPitchLock = new QLineEdit(listen::pitchLockText(locks), this);
    txtPitchLock->setObjectName(QStringLiteral("txtPitchLock"));
    lblSpeedLock = new QLabel(QStringLiteral("&Speed (wpm):"), this);
    lblSpeedLock->setObjectName(QStringLiteral("lblSpeedLock"));
    lblSpeedLock->setBuddy(txtSpeedLock);
    lblPitchLock = new QLabel(QStringLiteral("&Pitch (Hz):"), this);
    lblPitchLock->setObjectName(QStringLiteral("lblPitchLock"));
    lblPitchLock->setBuddy(txtPitchLock);
    lblLockHint = new QLabel(this);
    lblLockHint->setObjectName(QStringLiteral("lblLockHint"));
    lblLockHint->setWordWrap(true);
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(lblSpeedLock, 0, 0);
    grid->addWidget(txtSpeedLock, 0, 1);
    grid->addWidget(lblPitchLock, 1, 0);
    grid->addWidget(txtPitchLock, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblLockHint);
    layout->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &DecoderLocksDialog::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    translate();
    QLineEdit* first = focus == Field::Speed ? txtSpeedLock : txtPitchLock;
    first->setFocus();
    first->selectAll();
    // The hint in a few lines; nothing in the dialog grows.
    const int width = fontMetrics().averageCharWidth() * 48;
    setFixedSize(width, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
}

std::optional<QString> DecoderLocksDialog::text(const char* key) const {
    std::optional<QString> found = host_.uiText(QString::fromLatin1(key), Section);
    if (found && found->isEmpty()) return std::nullopt;
    return found;
}

// A text the language file does not have leaves the English caption.
void DecoderLocksDialog::translate() {
    if (const auto title = text("Title")) setWindowTitle(*title);
    const std::pair<QLabel*, const char*> labels[] = {{lblSpeedLock, "lblSpeedLock"}, {lblPitchLock, "lblPitchLock"}};
    for (const auto& [label, key] : labels) {
        if (const auto caption = text(key)) label->setText(*caption);
    }
    lblLockHint->setText(text("lblLockHint").value_or(QStringLiteral(
        "A speed such as 20, or a range such as 15-25 within which the speed is followed; a pitch such as 700. "
        "Empty: found and followed freely.")));
    for (const auto& [button, key] : {std::pair{cmdOk, "cmdOk"}, std::pair{cmdCancel, "cmdCancel"}}) {
        if (const auto caption = text(key)) button->setText(*caption);
    }
}

void DecoderLocksDialog::okClicked() {
    recording::DecoderLocks read = locks_;
    if (listen::readSpeedLock(txtSpeedLock->text(), read) != listen::LockProblem::None) {
        host_.services().messages->inform(
            this,
            text("BadSpeed").value_or(QStringLiteral(
                "The speed is a number of words per minute from 5 to 99, or a range such as 15-25 with the slower speed first.")),
            ui::MsgIcon::Warning);
        txtSpeedLock->setFocus();
        txtSpeedLock->selectAll();
        return;
    }
    if (listen::readPitchLock(txtPitchLock->text(), read) != listen::LockProblem::None) {
        host_.services().messages->inform(
            this, text("BadPitch").value_or(QStringLiteral("The pitch is a number of hertz from 300 to 1500.")),
            ui::MsgIcon::Warning);
        txtPitchLock->setFocus();
        txtPitchLock->selectAll();
        return;
    }
    locks_ = read;
    accept();
}
