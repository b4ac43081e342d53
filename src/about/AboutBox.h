#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
namespace ui {
class WindowHost;
}

// The About box: version, translator's credit, a link to the program's web page, and the
// diagnostic box on a double-click of the picture.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(ui::WindowHost& host);

    // The diagnostic box's title and text.
    static QString diagnosticTitle();
    QString diagnosticText() const;

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblMIR = nullptr;
    QLabel* lblLexiport = nullptr;
    QLabel* lblTransl = nullptr;
    QLabel* lblWWW = nullptr;
    QLabel* lblWHGW = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void showDiagnostics();
    QString text(const char* key);

    ui::WindowHost& host_;
};
