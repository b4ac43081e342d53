#include "keyer/inputs/KeyPickDialog.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

// Key sequences write a modifier key alone as its modifier, which reads back as no key.
constexpr std::array<std::pair<int, const char*>, 4> ModifierKeys{{
    {Qt::Key_Shift, "Shift"}, {Qt::Key_Control, "Ctrl"}, {Qt::Key_Alt, "Alt"}, {Qt::Key_Meta, "Meta"}}};

}  // namespace

QString keyName(int key) {
    if (key == 0) return {};
    for (const auto& [modifier, name] : ModifierKeys) {
        if (key == modifier) return QString::fromLatin1(name);
    }
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

int keyNamed(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return 0;
    for (const auto& [modifier, modifierName] : ModifierKeys) {
        if (trimmed.compare(QLatin1String(modifierName), Qt::CaseInsensitive) == 0) return modifier;
    }
    const QKeySequence sequence = QKeySequence::fromString(trimmed, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].keyboardModifiers() != Qt::NoModifier) return 0;
    return int(sequence[0].key());
}

KeyPickDialog::KeyPickDialog(QWidget* parent, const QString& title, const QString& prompt, const QString& none,
                             int present)
    : QDialog(parent), picked_(present) {
    setObjectName(QStringLiteral("frmKeyPick"));
    setWindowTitle(title);
    auto* label = new QLabel(QString(prompt).replace(u'$', present ? keyName(present) : none), this);
    label->setObjectName(QStringLiteral("lblKeyPick"));
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    setFocusPolicy(Qt::StrongFocus);
}

void KeyPickDialog::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Backspace:
        picked_ = 0;
        break;
    case Qt::Key_unknown:
        return;
    default:
        picked_ = event->key();
        break;
    }
    accept();
}
