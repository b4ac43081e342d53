#pragma once

#include "dictionaries/DicList.h"

#include <QDialog>
#include <QList>

namespace ui {
class WindowHost;
}
class LinkLabel;
class QAction;
class QFrame;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

// The dictionary manager: the dictionary list by display name, with Add (the add dialog), Edit
// (the editor) and Delete (the entry only; the file stays). Exit rebuilds the main window's
// selector; the title-bar close button leaves it as it was. Edit, Delete and the moves act on
// the entry the user chose as the list is stored at that moment (another instance of the
// program may have changed it), and the list shows the stored one again after each of them.
class DictionaryManager : public QDialog {
    Q_OBJECT
public:
    explicit DictionaryManager(ui::WindowHost& host, QWidget* parent = nullptr);

    // load(), then the modal loop, unless load() found no list and closed the window.
    int exec() override;

    // Sets the texts and fills lstDics from the stored list. False when no list is stored:
    // the fixed message has been shown and the window closed.
    bool load();
    void addDictionary();
    void editDictionary();
    void deleteDictionary();
    // Moves the selected entry one place up (-1) or down (+1).
    void moveDictionary(int step);
    void exit();

    // -1 when no entry is selected.
    int selectedIndex() const;

    QListWidget* lstDics = nullptr;
    LinkLabel* lnkInstall = nullptr;
    QToolButton* cmdEdit = nullptr;
    QToolButton* cmdDelete = nullptr;
    QPushButton* cmdExit = nullptr;
    QFrame* Line1 = nullptr;
    QMenu* mnuContext = nullptr;
    QAction* mnuAddDic = nullptr;
    QAction* mnuEditDic = nullptr;
    QAction* mnuDelDic = nullptr;
    QAction* mnuMoveUp = nullptr;
    QAction* mnuMoveDown = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillList();
    // Selects the row of `entry`: `preferred` when it shows that entry, else the first that does.
    void selectEntry(const diclist::Entry& entry, int preferred);
    void warn(const QString& text);
    void reportFailure(const diclist::Failure& failure);

    // What each row of lstDics shows, as the last fill read it.
    QList<diclist::Entry> entries_;

    ui::WindowHost& host_;
};
