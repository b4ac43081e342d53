#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

// The printing surface goes through this seam: the installed printers, the program-wide
// current printer, its fonts, and a printer ready for one job. Tests use a scripted printer
// list and print to PDF files.
namespace print {

struct PrinterEntry {
    QString deviceName;
    bool toFile = false;  // writes a PDF file whose name the job is given
};

class PrintService {
public:
    virtual ~PrintService() = default;
    // The installed printers in the order the system lists them; the PDF output is the last.
    virtual QList<PrinterEntry> printers() = 0;
    // The index in printers() of the current printer: the one chosen last, else the system's
    // default printer, else the PDF output.
    virtual int current() = 0;
    virtual void setCurrent(int index) = 0;
    // The font names the current printer offers.
    virtual QStringList fonts() = 0;
    // A printer for one job on the current printer (for the PDF output writing `fileName`).
    // Throws RaisedError errors::Printer when the printer cannot be had.
    virtual std::unique_ptr<QPrinter> openJob(const QString& fileName) = 0;
};

// The name of the PDF output in the printer list.
QString pdfOutputName();

// The system's printers through Qt Print Support, with the PDF output as the last entry.
class QtPrintService final : public PrintService {
public:
    QList<PrinterEntry> printers() override;
    int current() override;
    void setCurrent(int index) override;
    QStringList fonts() override;
    std::unique_ptr<QPrinter> openJob(const QString& fileName) override;

private:
    bool chosen_ = false;
    QString currentName_;
    bool currentToFile_ = false;
};

}  // namespace print
