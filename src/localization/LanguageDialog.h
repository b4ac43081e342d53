#pragma once

#include <QDialog>

namespace ui {
class WindowHost;
}
class QLabel;
class QComboBox;
class QPushButton;

// The language dialog: the code of the interface language, picked from the language files of
// the program folder or typed, checked, saved, and applied to the main window at once. Its own
// texts are fixed.
class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    // In the selection mode (the program started only to choose its language) the window
    // closes only after a language was saved.
    enum class Mode { Options, Selection };
    explicit LanguageDialog(ui::WindowHost& host, Mode mode = Mode::Options, QWidget* parent = nullptr);

    int exec() override;  // load(), then the modal loop

    void load();
    void save();  // the click of cmdOk

    bool languageSaved = false;

    QLabel* lblLang = nullptr;
    QComboBox* txtLang = nullptr;  // the installed languages, and any code typed
    QLabel* lblLangNote = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    // Every way of closing comes here (the buttons, Esc, the close box): refused in the
    // language-selection mode until a language was saved.
    void done(int result) override;

private:
    bool selectionMode() const { return mode_ == Mode::Selection; }

    ui::WindowHost& host_;
    Mode mode_;
};
