#pragma once

#include <QLabel>

class QShortcut;

// A label drawn as a link: highlight colour, underlined, the pointing hand over it. The left
// button pressed and released on it, Enter or Space while it has the focus (it takes the focus
// by Tab and shows it), or Alt with the letter marked by "&" in its caption, sends clicked();
// any other button, or a release off the label, does nothing.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    // "&Add..." shows as "Add..." with the A as access key; "&&" is a plain "&".
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    bool pressed_ = false;  // the left button went down on the label
    QShortcut* shortcut_;
};
