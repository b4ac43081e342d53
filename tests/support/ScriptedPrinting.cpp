#include "support/ScriptedPrinting.h"

#include <QFontDatabase>
#include <QPrinter>

namespace print::test {

ScriptedPrinting::ScriptedPrinting()
    : entries{{QStringLiteral("Office"), false}, {pdfOutputName(), true}} {}

QStringList ScriptedPrinting::fonts() { return fontNames.isEmpty() ? QFontDatabase::families() : fontNames; }

void ScriptedPrinting::setCurrent(int index) {
    choices.append(index);
    currentIndex = index;
}

std::unique_ptr<QPrinter> ScriptedPrinting::openJob(const QString& fileName) {
    if (failure) {
        const ErrorInfo error = *failure;
        failure.reset();
        throw RaisedError(error);
    }
    const bool toFile = currentIndex >= 0 && currentIndex < entries.size() && entries[currentIndex].toFile;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(toFile ? fileName : outputFile);
    jobFiles.append(printer->outputFileName());
    return printer;
}

}  // namespace print::test
