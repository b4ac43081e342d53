#pragma once

#include "find/RegExp.h"
#include "find/SearchStep.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class WindowHost;
}
class MatchList;
struct ErrorInfo;

// Find and replace in the main window's active pane: a literal search that selects the first
// occurrence, a regular-expression search that lists every match, Find Next and Find Previous
// (either kind, going round the ends of the text), and replace. Modeless and without an owner
// window; closing it unloads it.
class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindReplaceDialog(ui::WindowHost& host);

    // Shows the dialog of `main`, loading it when it is not loaded; a loaded one comes forward
    // with its fields as they were.
    static FindReplaceDialog* showDialog(ui::WindowHost& host);
    // The loaded dialog and match list of `main`, or nullptr.
    static FindReplaceDialog* loaded(ui::WindowHost& host);
    static MatchList* matchList(ui::WindowHost& host);

    // Lists every match of the pattern `pattern` in `searched` in the match list and shows it.
    // A refused pattern raises errors::InvalidPattern, one the engine gives up on
    // errors::PatternTooComplex, before the list is touched. Beyond MaxListedMatches the list
    // shows the first ones and a message names the limit.
    void listAllMatches(const QString& searched, const QString& pattern);

    QLabel* lblWhat = nullptr;
    QLineEdit* txtFind = nullptr;
    QLabel* lblWith = nullptr;
    QLineEdit* txtReplace = nullptr;
    QCheckBox* chkE = nullptr;
    QCheckBox* chkRE = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdFindPrev = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void translate();
    void keepUpperCase(QLineEdit* field);
    void findClicked();
    void findStep(find::Direction direction);
    void replaceClicked();
    void reportFailure(const ErrorInfo& error);
    find::RegExp& regExp();
    QString text(const char* key);

    ui::WindowHost& host_;
    std::optional<find::RegExp> regExp_;  // made at its first use, kept while the dialog is loaded
};
