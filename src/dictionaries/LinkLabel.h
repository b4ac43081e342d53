#pragma once

#include <QLabel>

class QShortcut;

// A label drawn as a link: highlight colour, underlined, the pointing hand over it. A click
// with the left button, or Alt with the letter marked by "&" in its caption, sends clicked().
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
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
    QShortcut* shortcut_;
};
