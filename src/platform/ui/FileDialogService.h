#pragma once

#include <QString>

#include <optional>

class QWidget;

// Open and save dialogs go through this seam so tests can answer them. An empty optional is
// the user's Cancel (the program's error errors::Cancelled).
namespace ui {

struct FileDialogRequest {
    QString title;
    QString filter;  // in the program's form "description|pattern|description|pattern"
    QString fileName;  // initial name or folder
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
};

// "Text|*.txt;*.mrs|All|*.*" becomes "Text (*.txt *.mrs);;All (*.*)". A trailing description
// without a pattern is dropped.
QString toQtFilter(const QString& programFilter);

// A name the user typed without a suffix gets the first suffix of the filter chosen in a save
// dialog ("notes" with "On/off notation (*.mrc)" gives "notes.mrc"); a name with a suffix, and
// a filter of any file ("*" or "*.*"), leave it as it is.
QString withSuffixOfFilter(const QString& fileName, const QString& qtFilter);

class QtFileDialogService final : public FileDialogService {
public:
    std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) override;
};

}  // namespace ui
