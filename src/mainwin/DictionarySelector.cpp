#include "mainwin/DictionarySelector.h"

#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>

DictionarySelector::DictionarySelector(QWidget* parent) : QComboBox(parent) {
    // Not AdjustToContents: that resizes the selector by itself, past the strip's room for it.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
}

QSize DictionarySelector::sizeHint() const {
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize least = QComboBox::sizeHint();
    const QSize needed = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, fontMetrics().height()), this);
    return {std::max(least.width(), needed.width()), least.height()};
}

QRect DictionarySelector::textRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString DictionarySelector::shownText() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, textRect().width() - 2);
}

QString DictionarySelector::toolTipText() const {
    if (currentText().isEmpty()) return toolTip();
    if (toolTip().isEmpty()) return currentText();
    return currentText() + u'\n' + toolTip();
}

void DictionarySelector::setNames(const QStringList& names) {
    addItems(names);
    for (int i = 0; i < count(); ++i) setItemData(i, itemText(i), Qt::ToolTipRole);
}

bool DictionarySelector::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTipText(), this);
        return true;
    }
    return QComboBox::event(event);
}

void DictionarySelector::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
