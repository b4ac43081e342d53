#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace ui {
class WindowHost;
}

// The print dialog: a printer from the installed ones, the orientation and the number of
// copies; Print prints the active pane headed by the document's file name and closed by the
// end mark, in the pane's font.
class PrintDialog : public QDialog {
    Q_OBJECT
public:
    // The copies are counted in a 16-bit number.
    static constexpr int MaxCopies = 32767;

    explicit PrintDialog(ui::WindowHost& host);

    QListWidget* List1 = nullptr;
    QLabel* lblOrient = nullptr;
    QLabel* Image1 = nullptr;
    QRadioButton* optBook = nullptr;
    QLabel* Image2 = nullptr;
    QRadioButton* optAlbum = nullptr;
    QLabel* lblCopys = nullptr;
    QLineEdit* txtCopys = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void translate();
    void choosePrinter();
    // Warns about a number of copies that cannot be printed and puts the box back to 1.
    bool checkCopies();
    void printClicked();
    // Runs the job; the error that stopped it is thrown.
    void printDocument();
    QString text(const char* key);

    ui::WindowHost& host_;
};
