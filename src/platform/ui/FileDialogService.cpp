/*
 * Runs Qt's file dialogs for requests whose filters are in the program's own form. The filter is
 * translated before a dialog opens; after a save dialog, the filter the user ended on supplies a
 * suffix the name lacks. Qt reports Cancel as an empty name, which both dialogs pass on as an
 * empty optional.
 */
#include "platform/ui/FileDialogService.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace ui {

QString toQtFilter(const QString& programFilter) {
    const QStringList parts = programFilter.split(u'|');
    QStringList filters;
    // Descriptions sit at even indexes, their patterns right after them: "A|*.a|B" has three
    // parts, so only i = 0 passes the test.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(u';', u' ');
        const QString description = parts[i].trimmed();
        filters.append(QStringLiteral("%1 (%2)").arg(description, patterns.simplified()));
    }
    return filters.join(QStringLiteral(";;"));
}

QString withSuffixOfFilter(const QString& fileName, const QString& qtFilter) {
    // An empty name must stay empty, or a cancelled dialog would come back as a bare suffix.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
    // Anchored to the opening bracket, so only the first pattern counts: "(*.txt *.mrs)" captures
    // "txt", "(*.*)" does not match.
    static const QRegularExpression firstSuffix(QStringLiteral(R"(\(\s*\*\.([^\s*?.)]+)[\s)])"));
    const QRegularExpressionMatch match = firstSuffix.match(qtFilter);
    return match.hasMatch() ? fileName + u'.' + match.captured(1) : fileName;
}

namespace {

std::optional<QString> answer(const QString& chosen) {
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

}  // namespace

std::optional<QString> QtFileDialogService::openFile(QWidget* parent, const FileDialogRequest& request) {
    return answer(QFileDialog::getOpenFileName(parent, request.title, request.fileName, toQtFilter(request.filter)));
}

std::optional<QString> QtFileDialogService::saveFile(QWidget* parent, const FileDialogRequest& request) {
    QString chosenFilter;
    const QString name =
        QFileDialog::getSaveFileName(parent, request.title, request.fileName, toQtFilter(request.filter), &chosenFilter);
    return answer(withSuffixOfFilter(name, chosenFilter));
}

}  // namespace ui
