#include "platform/ui/DialogLook.h"
#include "about/AboutBox.h"

#include "about/ProgramIcon.h"
#include "about/WebLinks.h"
#include "about/TranslatorCredit.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/Twips.h"
#include "platform/Version.h"
#include "platform/ui/WindowHost.h"
#include "platform/ui/HelpKey.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("frmAbout");
const QString DictionaryModuleVersion = QStringLiteral("2.0.2");

// The parent owns the label, so nobody deletes it. Callers pass the horizontal alignment alone,
// since vertical centring is added here; with wrapping off, lines stay whole and the dialog grows
// to fit them.
QLabel* makeLabel(QWidget* parent, const char* name, Qt::Alignment alignment = Qt::AlignHCenter) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setWordWrap(false);
    return label;
}

}  // namespace

AboutBox::AboutBox(ui::WindowHost& host) : QDialog(host.window()), host_(host) {
    ui::addHelpKey(this, host, QStringLiteral("help.html#menu"));
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(ui::dialogWindowFlags());

    picIcon = makeLabel(this, "picIcon");
    const int side = twipsToPixels(720, this);
    picIcon->setFixedSize(side, side);
    picIcon->setScaledContents(true);
    picIcon->installEventFilter(this);

    lblTitle = makeLabel(this, "lblTitle", Qt::AlignLeft);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblTitle->setFont(bold);
    lblVersion = makeLabel(this, "lblVersion", Qt::AlignLeft);
    lblMIR = makeLabel(this, "lblMIR");
    lblMIR->setText(QStringLiteral(" Сделано в России") + QString(44, u' ') + QStringLiteral("Made in Russia"));
    lblLexiport = makeLabel(this, "lblLexiport");
    lblLicense = makeLabel(this, "lblLicense");
    lblLicense->setWordWrap(true);

    // An etched separator: a grey line over a white one.
    auto* Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    lblTransl = makeLabel(this, "lblTransl");
    lblWWW = new LinkLabel(this);
    lblWWW->setObjectName(QStringLiteral("lblWWW"));
    lblWWW->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont linkFont = lblWWW->font();
    linkFont.setBold(true);
    lblWWW->setFont(linkFont);
    connect(lblWWW, &LinkLabel::clicked, this, [this] { weblinks::open(host_, weblinks::programPage(host_.settings()), this); });

    lblWHGW = makeLabel(this, "lblWHGW");
    lblWHGW->setText(QStringLiteral("\u201CWhat hath god wrought\u201D  1844, Samuel F. B. Morse"));
    QFont quotation = lblWHGW->font();
    quotation.setItalic(true);
    quotation.setStretch(QFont::SemiCondensed);
    lblWHGW->setFont(quotation);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* heading = new QVBoxLayout;
    heading->addWidget(lblTitle);
    heading->addWidget(lblVersion);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addSpacing(twipsToPixels(180, this));
    top->addLayout(heading, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(twipsToPixels(120, this));
    layout->addWidget(lblMIR);
    layout->addWidget(lblLexiport);
    layout->addWidget(lblLicense);
    layout->addWidget(Line1);
    layout->addWidget(lblTransl);
    layout->addSpacing(twipsToPixels(60, this));
    layout->addWidget(lblWWW);
    layout->addWidget(lblWHGW);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    load();
}

QString AboutBox::text(const char* key) { return ui::textOrEmpty(host_, QString::fromLatin1(key), Section); }

void AboutBox::load() {
    setWindowTitle(text("Title"));
    picIcon->setPixmap(about::programPicture(picIcon->width() * 2));
    setWindowIcon(about::programIcon());
    lblTitle->setText(text("lblTitle"));
    lblVersion->setText(text("lblVersion").replace(u'$', version::text()));
    // The credit's lines end in CR LF; a label breaks lines at LF.
    lblTransl->setText(about::translatorCredit(host_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    lblLexiport->setText(text("lblLexiport").replace(u'$', DictionaryModuleVersion));
    lblWWW->setCaption(text("lblWWW"));
    lblLicense->setText(text("lblLicense"));
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picIcon && event->type() == QEvent::MouseButtonDblClick) {
        showDiagnostics();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString AboutBox::diagnosticTitle() {
    return QStringLiteral("COder and DEcoder for the MORSE system, v") + version::text();
}

QString AboutBox::diagnosticText() const {
    const QStringList arguments = QCoreApplication::arguments();
    // mid(1) drops the program's own name. completeBaseName() cuts the last extension, so a file
    // x.y.exe is reported as x.y.
    const QStringList lines{
        QStringLiteral("Отладочная информация Tappograph:"),
        QStringLiteral("Command$=") + arguments.mid(1).join(u' '),
        QStringLiteral("App.Path=") + host_.programFolder(),
        QStringLiteral("App.EXEName=") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
        // The program keeps no error object between commands: nothing is pending here.
        QStringLiteral("Err.Number=0"),
        QStringLiteral("Err.Description="),
    };
    return lines.join(QStringLiteral("\r\n"));
}

void AboutBox::showDiagnostics() {
    host_.services().messages->inform(this, diagnosticText(), ui::MsgIcon::Information, diagnosticTitle());
}
