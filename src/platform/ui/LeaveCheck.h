#pragma once

#include <QList>

#include <functional>

class QLineEdit;
class QWidget;

namespace ui {

// Calls `check` when the user leaves `box` for another control of its window (Tab, a click, a
// shortcut), not at every keystroke, so that a number can be deleted and typed anew. Going to
// one of `exempt` (the Cancel button), the window losing the focus or closing checks nothing.
// The OK of the window calls the same check itself.
void checkOnLeaving(QLineEdit* box, std::function<void()> check, QList<QWidget*> exempt = {});

}  // namespace ui
