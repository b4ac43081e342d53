#pragma once

#include <QDialog>
#include <QFont>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class QToolButton;
namespace ui {
class WindowHost;
}

// The font of the two panes: a name from the current printer's fonts or typed, a size, bold,
// italic and underline, with a preview. Ok gives both panes the preview's font and stores its
// name and size; the dialog stays open until Cancel.
class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(ui::WindowHost& host);

    // The working font, as the preview holds it.
    QFont previewFont() const;

    QListWidget* lstFonts = nullptr;
    QLineEdit* txtFoNa = nullptr;
    QLineEdit* txtSize = nullptr;
    QToolButton* chkBold = nullptr;
    QToolButton* chkItalic = nullptr;
    QToolButton* chkUnderlined = nullptr;
    QGroupBox* fraPreview = nullptr;
    QTextEdit* txtExample = nullptr;
    QPushButton* cmdMain = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void translate();
    void pick();
    void nameChanged();
    void sizeChanged();
    bool checkSize();
    void styleClicked();
    void okClicked();
    void setPreview(const QFont& font);
    QString text(const char* key);

    ui::WindowHost& host_;
};
