#include "platform/ui/LinkLabel.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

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
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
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

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = contentsRect().intersected(QRect(QPoint(0, 0), sizeHint()).adjusted(0, 0, 1, 1));
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}
