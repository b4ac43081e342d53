#include "platform/ui/ReversedSlider.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace ui {
namespace {

constexpr char kSum[] = "readReversedSum";

class ReversedSliderInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ReversedSliderInterface(QAbstractSlider* slider) : QAccessibleWidget(slider, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return QString::number(shown());
        return QAccessibleWidget::text(kind);
    }
    QVariant currentValue() const override { return shown(); }
    void setCurrentValue(const QVariant& value) override { slider()->setValue(sum() - value.toInt()); }
    QVariant maximumValue() const override { return sum() - slider()->minimum(); }
    QVariant minimumValue() const override { return sum() - slider()->maximum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    QAbstractSlider* slider() const { return static_cast<QAbstractSlider*>(widget()); }
    int sum() const { return slider()->property(kSum).toInt(); }
    int shown() const { return sum() - slider()->value(); }
};

QAccessibleInterface* reversedSliderFactory(const QString&, QObject* object) {
    auto* slider = qobject_cast<QAbstractSlider*>(object);
    if (!slider || !slider->property(kSum).isValid()) return nullptr;
    return new ReversedSliderInterface(slider);
}

}  // namespace

void readReversed(QAbstractSlider* slider, int sum) {
    // Installed last, so asked first: before the factory of Qt's widgets.
    QAccessible::removeFactory(reversedSliderFactory);
    QAccessible::installFactory(reversedSliderFactory);
    slider->setProperty(kSum, sum);
}

}  // namespace ui
