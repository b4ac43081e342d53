#pragma once

#include <QComboBox>

// The strip's dictionary selector: a long name is cut short with an ellipsis to the width the
// strip gives it; its tooltip and its drop-down list show every name whole.
class DictionarySelector : public QComboBox {
    Q_OBJECT
public:
    explicit DictionarySelector(QWidget* parent = nullptr);

    // As wide as the longest name needs; the strip decides how much of that it gets.
    QSize sizeHint() const override;

    // The chosen name as the selector shows it at its present width.
    QString shownText() const;
    // The chosen name whole, and the selector's description below it.
    QString toolTipText() const;
    // The names, each with its whole name as the list's tooltip.
    void setNames(const QStringList& names);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;
};
