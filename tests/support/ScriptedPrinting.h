#pragma once

#include "platform/ErrorInfo.h"
#include "platform/print/PrintService.h"

#include <optional>

// Test double of the printing seam: a printer list from the test, the choices recorded, and
// every job printed to a PDF file the test reads back.
namespace print::test {

class ScriptedPrinting final : public PrintService {
public:
    ScriptedPrinting();

    QList<PrinterEntry> printers() override { return entries; }
    int current() override { return currentIndex; }
    void setCurrent(int index) override;
    QStringList fonts() override;
    std::unique_ptr<QPrinter> openJob(const QString& fileName) override;

    QList<PrinterEntry> entries;   // "Office", then the PDF output
    int currentIndex = 0;
    QList<int> choices;            // every setCurrent, in order
    QStringList fontNames;         // empty: the system's font families
    QString outputFile;            // where the jobs of the printers that are not files go
    std::optional<ErrorInfo> failure;  // raised by the next openJob
    QStringList jobFiles;          // the file each job was written to
};

}  // namespace print::test
