/*
 * A label that behaves as a link, with the mouse and the access key both ending in clicked(). One
 * caption yields the shown text and the shortcut, so changes must go through setCaption() to keep
 * them in step.
 */
#include "platform/ui/LinkLabel.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>

namespace {

QString withoutMnemonic(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after "&" is copied unexamined, so "&&" leaves one "&"; an "&" at the very
        // end marks nothing and stays.
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent), shortcut_(new QShortcut(this)) {
    // Keeps a caption that looks like HTML from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QPalette linkPalette = palette();
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Active, QPalette::Highlight));
    setPalette(linkPalette);
    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    connect(shortcut_, &QShortcut::activated, this, &LinkLabel::clicked);
}

void LinkLabel::setCaption(const QString& caption) {
    caption_ = caption;
    setText(withoutMnemonic(caption));
    shortcut_->setKey(QKeySequence::mnemonic(caption));
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // The label that took the press also gets the release, even with the pointer elsewhere, hence
    // the test of the position.
    const bool clickedOnIt = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clickedOnIt) emit clicked();
}
