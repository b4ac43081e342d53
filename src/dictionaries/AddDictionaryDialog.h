#pragma once

#include <QDialog>

namespace ui {
class WindowHost;
}
class LinkLabel;
class QLabel;
class QLineEdit;
class QPushButton;

// The add-dictionary dialog: a file (typed or browsed for) and a display name become the next
// entry of the dictionary list as it is stored at Install, after any entries another instance
// of the program added meanwhile. The file itself is neither checked nor copied.
class AddDictionaryDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddDictionaryDialog(ui::WindowHost& host, QWidget* parent = nullptr);

    int exec() override;  // load(), then the modal loop

    void load();
    void browse();
    void openCatalogue();
    void install();

    QLabel* lblSetDic = nullptr;
    QLineEdit* txtFiNa = nullptr;
    QPushButton* cmdBrowse = nullptr;
    LinkLabel* lblInternet = nullptr;
    QLabel* lblSetName = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtTitle = nullptr;
    QPushButton* cmdGo = nullptr;
    QPushButton* Command1 = nullptr;

    // The open-file dialog `cdl`: its filter and the name it gave last ("" before the first).
    QString cdlFilter;
    QString cdlFileName;

private:
    ui::WindowHost& host_;
};
