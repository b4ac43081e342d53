#pragma once

#include "dictionaries/DicList.h"
#include "platform/text/TextCodec.h"

#include <QDialog>

#include <array>

namespace ui {
class WindowHost;
}
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The dictionary editor: the pairs of one dictionary file as two row-aligned lists (left and
// right sides, as stored, no upper-casing) and the entry's display name. Save rewrites the
// whole file and the list entry. A file that is there but cannot be read is never rewritten.
class DictionaryEditor : public QDialog {
    Q_OBJECT
public:
    explicit DictionaryEditor(ui::WindowHost& host, QWidget* parent = nullptr);

    // Set by the opener before the window is shown.
    qint16 dicID = 0;                 // the list entry; 0: none, Save writes the file only
    bool forListEntry = false;  // true: file and name come from entry dicID

    // load(), then the modal loop, unless load() closed the window.
    int exec() override;

    // False when the entry has no file key: both messages have been shown and the window closed.
    bool load();
    void listClicked(int list);
    void addPair();
    void editPair();
    void deletePair();
    void save();
    // Selects the next row (from the current one on, going round) whose left or right side
    // holds the search box's text, either case; from the row after the current one when
    // `further`.
    void findPair(bool further);

    int currentRow() const { return curRow; }

    QLabel* Label2 = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFiNa = nullptr;
    QPushButton* cmdSelectF = nullptr;
    std::array<QListWidget*, 2> lstDic{};
    std::array<QLineEdit*, 2> txtEdit{};
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblSearch = nullptr;
    QLineEdit* txtSearch = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool readFile();
    // Fills the lists anew from the file; false when it could not be read.
    bool reloadFile();
    // The file on disk is not the one read (changed, created or removed since).
    bool changedOnDisk() const;
    // Asks about a file changed on disk; true when Save should go on and overwrite it.
    bool keepMineOverChangedFile();
    void keepListsScrolledTogether();
    bool rowExists(int row) const;
    // The editor's texts of the language file, or the program's own words where it has none.
    QString text(const char* key, const QString& builtIn);
    QString fileProblem(QString text, const QString& reason) const;

    ui::WindowHost& host_;
    int curRow = 0;
    bool syncing_ = false;
    // What Save writes in: the encoding the file was read in (UTF-8 for a new file).
    text::Encoding encoding_ = text::Encoding::Utf8;
    // Entry dicID as load() read it: save() renames that entry wherever it is in the list by then.
    diclist::Entry listed_;
    // The file is there but could not be read: Save never replaces it.
    bool fileUnread_ = false;
    // The file as read, to tell a change made outside before Save overwrites it.
    bool fileExisted_ = false;
    QString fileText_;
    // The line end Save writes: the one the file had (CR LF for a new file).
    QString lineEnd_ = QStringLiteral("\r\n");
};
