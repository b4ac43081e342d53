#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// View > Manual Key > Keying Key, and Key Input > Dot Paddle Key and Dash Paddle Key: the next key
// pressed becomes a key that keys the straight key or the paddle (besides the keys that always
// do); Backspace takes the choice away, Escape cancels and changes nothing.
class KeyPickDialog : public QDialog {
    Q_OBJECT
public:
    // `prompt` says what to do; its "$" stands for the present choice, `none` when there is none.
    KeyPickDialog(QWidget* parent, const QString& title, const QString& prompt, const QString& none, int present);

    // The key pressed; 0 for none (Backspace).
    int picked() const { return picked_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab can be the key

private:
    int picked_ = 0;
};

// A key's name as stored and shown ("F12", "Alt"), and back; 0 for a name that names no key.
QString keyName(int key);
int keyNamed(const QString& name);
