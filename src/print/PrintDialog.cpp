#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogLook.h"
#include "platform/ui/pane/TextPane.h"
#include "print/PrintDialog.h"

#include "platform/ui/Twips.h"
#include "platform/ui/WindowHost.h"
#include "platform/ErrorInfo.h"
#include "platform/text/UserNumber.h"
#include "platform/print/PrintService.h"
#include "print/PrintSurface.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/DialogSize.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString Section = QStringLiteral("frmPrint");

// A sheet of paper with lines of text, upright or on its side.
QPixmap sheetPicture(int side, bool landscape) {
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double longSide = side * 0.9;
    const double shortSide = side * 0.66;
    const QSizeF sheet = landscape ? QSizeF(longSide, shortSide) : QSizeF(shortSide, longSide);
    QRectF page(QPointF((side - sheet.width()) / 2, (side - sheet.height()) / 2), sheet);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    painter.setPen(QPen(QColor(90, 110, 160), 1));
    const double margin = side * 0.1;
    // With side 32 the margin is 3.2. The upright page runs from 1.6 to 30.4 and gets 8 lines, at
    // 4.8 to 27.2; the one on its side runs from 5.44 to 26.56 and gets 6.
    for (double y = page.top() + margin; y < page.bottom() - margin / 2; y += side * 0.1) {
        painter.drawLine(QPointF(page.left() + margin, y), QPointF(page.right() - margin, y));
    }
    return picture;
}


}  // namespace

PrintDialog::PrintDialog(ui::WindowHost& host) : QDialog(host.window()), host_(host) {
    ui::addHelpKey(this, host, QStringLiteral("print.html"));
    setObjectName(QStringLiteral("frmPrint"));
    setWindowFlags(ui::dialogWindowFlags());
    setWindowTitle(QStringLiteral("Настройка печати"));
    setFont(ui::dialogFont(9.75));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSortingEnabled(false);
    lblOrient = new QLabel(QStringLiteral("Ориентация:"), this);
    lblOrient->setObjectName(QStringLiteral("lblOrient"));
    const int pictureSide = twipsToPixels(480, this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(sheetPicture(pictureSide, false));
    optBook = new QRadioButton(QStringLiteral("К&нижная"), this);
    optBook->setObjectName(QStringLiteral("optBook"));
    optBook->setChecked(true);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(sheetPicture(pictureSide, true));
    optAlbum = new QRadioButton(QStringLiteral("&Альбомная"), this);
    optAlbum->setObjectName(QStringLiteral("optAlbum"));
    lblCopys = new QLabel(QStringLiteral("Напечатать копий:"), this);
    lblCopys->setObjectName(QStringLiteral("lblCopys"));
    txtCopys = new QLineEdit(QStringLiteral("1"), this);
    txtCopys->setObjectName(QStringLiteral("txtCopys"));
    lblCopys->setBuddy(txtCopys);
    cmdOk = new QPushButton(QStringLiteral("&Печать"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    QFont bold = cmdOk->font();
    bold.setBold(true);
    cmdOk->setFont(bold);
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1, 1);
    layout->addWidget(lblOrient);
    auto* orientations = new QGridLayout;
    orientations->addWidget(Image1, 0, 0);
    orientations->addWidget(optBook, 0, 1);
    orientations->addWidget(Image2, 1, 0);
    orientations->addWidget(optAlbum, 1, 1);
    orientations->setColumnStretch(1, 1);
    layout->addLayout(orientations);
    auto* copies = new QHBoxLayout;
    copies->addWidget(lblCopys);
    copies->addWidget(txtCopys, 1);
    layout->addLayout(copies);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // Loading: every step's failure is passed over.
    try {
        if (print::PrintService* printing = host_.services().printing.get()) {
            for (const print::PrinterEntry& printer : printing->printers()) List1->addItem(printer.deviceName);
        }
    } catch (const RaisedError&) {
    }
    try {
        translate();
    } catch (const RaisedError&) {
    }

    connect(List1, &QListWidget::itemSelectionChanged, this, &PrintDialog::choosePrinter);
    ui::checkOnLeaving(txtCopys, [this] { checkCopies(); }, {cmdCancel});
    connect(cmdOk, &QPushButton::clicked, this, &PrintDialog::printClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    const QSize design(twipsToPixels(4680, this), twipsToPixels(4335, this));
    ui::makeResizable(this, design);
}

QString PrintDialog::text(const char* key) { return ui::textOrEmpty(host_, QString::fromLatin1(key), Section); }

void PrintDialog::translate() {
    setWindowTitle(text("Title"));
    lblOrient->setText(text("lblOrient"));
    optBook->setText(text("optBook"));
    optAlbum->setText(text("optAlbum"));
    lblCopys->setText(text("lblCopys"));
    List1->setAccessibleName(text("List1"));
    cmdOk->setText(text("cmdOk"));
    cmdCancel->setText(text("cmdcancel"));
}

// Looks the name up in a freshly read list, because setCurrent() takes an index into the service's
// printers and the rows here date from construction. A name that is gone leaves the current
// printer as it was.
void PrintDialog::choosePrinter() {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty()) return;
    print::PrintService& printing = *host_.services().printing;
    const QString name = selected.first()->text();
    const QList<print::PrinterEntry> printers = printing.printers();
    int chosen = -1;
    for (int i = 0; i < printers.size(); ++i) {
        if (printers[i].deviceName == name) chosen = i;  // with two of one name the last one wins
    }
    if (chosen >= 0) printing.setCurrent(chosen);
}

bool PrintDialog::checkCopies() {
    const std::optional<double> copies = text::userNumber(txtCopys->text());
    if (copies && *copies >= 1 && *copies <= MaxCopies && std::floor(*copies) == *copies) return true;
    const QString builtIn = QStringLiteral(
        "Вы указали неправильное количество копий.$Оно должно быть целым числом от 1 до %1.");
    host_.services().messages->inform(
        this,
        ui::messageText(host_, QStringLiteral("BadCopies"), Section, builtIn)
            .arg(MaxCopies)
            .replace(u'$', QStringLiteral("\r\n")),
        ui::MsgIcon::Warning);
    txtCopys->setText(QStringLiteral("1"));
    txtCopys->setFocus(Qt::OtherFocusReason);
    txtCopys->selectAll();
    return false;
}

void PrintDialog::printDocument() {
    print::PrintService& printing = *host_.services().printing;
    const QString heading = host_.documentName() + QStringLiteral("\r\n");
    const double number = text::userNumber(txtCopys->text()).value_or(0);
    if (number > 32767 || number < -32768) throw RaisedError({errors::Overflow, QStringLiteral("Tappograph"), QStringLiteral("Overflow")});
    const int copies = int(std::lround(number));

    QString fileName;
    const QList<print::PrinterEntry> printers = printing.printers();
    const int current = printing.current();
    if (current >= 0 && current < printers.size() && printers[current].toFile) {
        QString suggested;
        if (!host_.documentName().isEmpty()) {
            const QFileInfo document(host_.documentName());
            suggested = document.dir().filePath(document.completeBaseName() + QStringLiteral(".pdf"));
        }
        const std::optional<QString> chosen =
            host_.services().fileDialogs->saveFile(this, {text("Title"), QStringLiteral("PDF|*.pdf"), suggested});
        if (!chosen) throw RaisedError({errors::Cancelled, QStringLiteral("Tappograph"), QStringLiteral("Cancel")});
        fileName = *chosen;
        if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".pdf");
    }

    ui::BusyCursor busy;
    std::unique_ptr<QPrinter> printer = printing.openJob(fileName);
    printer->setDocName(host_.documentName().isEmpty() ? QStringLiteral("Tappograph") : QFileInfo(host_.documentName()).fileName());
    print::PrintSurface surface(*printer);
    ui::TextPane* pane = host_.activePane();
    // The face the pane really shows: a stored face that is not installed falls back there to a
    // face of the same kind (fixed pitch), which the printer would not know to look for.
    surface.fontName = QFontInfo(pane->font()).family();
    surface.fontSize = pane->font().pointSizeF();
    surface.orientation = optBook->isChecked() ? print::Portrait : print::Landscape;
    const QString document = heading + pane->toPlainText() + QStringLiteral("\r\n") + text("Endmark");
    for (int copy = 0; copy < copies; ++copy) {
        surface.print(document);
        surface.newPage();
    }
    surface.endDocument();
}

void PrintDialog::printClicked() {
    if (!checkCopies()) return;
    try {
        printDocument();
    } catch (const RaisedError& raised) {
        const ErrorInfo& error = raised.info();
        if (error.number == errors::Cancelled) return;  // no file name for the PDF output: nothing printed
        if (error.number == errors::Printer) {
            host_.services().messages->inform(this, text("PrErr") + QStringLiteral("\r\n") + error.description,
                                              ui::MsgIcon::Warning);
            return;
        }
        host_.services().messages->inform(
            this, text("Cantprint") + QStringLiteral("\r\n%1(%2).").arg(error.description).arg(error.number),
            ui::MsgIcon::Warning);
    }
    accept();
}
