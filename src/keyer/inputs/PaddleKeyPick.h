#pragma once

#include <QDialog>
#include <QString>

// Key Input > Dot Paddle Key, Dash Paddle Key: the next key pressed becomes the paddle's key
// (besides the Ctrl key the paddle always has); Backspace takes the choice away, Escape cancels
// and changes nothing.
class PaddleKeyPick : public QDialog {
    Q_OBJECT
public:
    // `prompt` says what to do; its "$" stands for the present choice, `none` when there is none.
    PaddleKeyPick(QWidget* parent, const QString& title, const QString& prompt, const QString& none, int present);

    // The key pressed; 0 for none (Backspace).
    int picked() const { return picked_; }

    // A key's name as stored ("F12", "Z", "Alt"), and back; 0 for a name that names no key.
    static QString nameOf(int key);
    static int keyNamed(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab can be the key

private:
    int picked_ = 0;
};
