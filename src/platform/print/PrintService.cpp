#include "platform/print/PrintService.h"

#include "platform/ErrorInfo.h"

#include <QFontDatabase>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {

QString pdfOutputName() { return QStringLiteral("PDF"); }

QList<PrinterEntry> QtPrintService::printers() {
    QList<PrinterEntry> list;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) list.append({info.printerName(), false});
    list.append({pdfOutputName(), true});
    return list;
}

int QtPrintService::current() {
    const QList<PrinterEntry> list = printers();
    // printers() appends the PDF output last, so the list is never empty and this index always
    // exists. It is also the result when the chosen or default printer is no longer listed.
    const int pdf = int(list.size()) - 1;
    if (chosen_ && currentToFile_) return pdf;
    const QString name = chosen_ ? currentName_ : QPrinterInfo::defaultPrinterName();
    int found = pdf;
    for (int i = 0; i < pdf; ++i) {
        if (list[i].deviceName == name) found = i;
    }
    return found;
}

void QtPrintService::setCurrent(int index) {
    const QList<PrinterEntry> list = printers();
    // An index outside the list leaves the earlier choice in place.
    if (index < 0 || index >= list.size()) return;
    chosen_ = true;
    currentName_ = list[index].deviceName;
    currentToFile_ = list[index].toFile;
}

QStringList QtPrintService::fonts() { return QFontDatabase::families(); }

std::unique_ptr<QPrinter> QtPrintService::openJob(const QString& fileName) {
    const QList<PrinterEntry> list = printers();
    const PrinterEntry entry = list[current()];
    std::unique_ptr<QPrinter> printer;
    if (entry.toFile) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(fileName);
    } else {
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(entry.deviceName), QPrinter::HighResolution);
    }
    if (!printer->isValid()) {
        throw RaisedError({errors::Printer, QStringLiteral("Printer"), QStringLiteral("Printer error")});
    }
    return printer;
}

}  // namespace print
