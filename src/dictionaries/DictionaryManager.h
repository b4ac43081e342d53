#pragma once

#include <QDialog>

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
// selector; the title-bar close button leaves it as it was.
class DictionaryManager : public QDialog {
    Q_OBJECT
public:
    explicit DictionaryManager(ui::WindowHost& host, QWidget* parent = nullptr);

    // Load, then the modal loop, unless Load found no list and closed the window.
    int exec() override;

    // Sets the texts and fills lstDics from the stored list. False when no list is stored:
    // the fixed message has been shown and the window closed.
    bool Load();
    void Add();
    void Edit();
    void Delete();
    void Exit();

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillList();
    void warn(const QString& text);

    ui::WindowHost& host_;
};
